#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <map>
#include <string>

#include "ui/layout.hpp"

class QWidget;

namespace bnx::qt {

// Twips of the layout as Qt's device-independent pixels (96 dots per inch); Qt scales them further on
// screens of other densities.
int TwipsToPixels(int twips);
QRect TwipsRect(int left, int top, int width, int height);
QFont MakeFont(const layout::Font& font);

// The controls of a window by their layout names, as built onto it.
using Controls = std::map<std::string, QWidget*>;

// Creates every control and line of `form` as a child of `window`, in the layout's order, with the
// window's font, colours and fixed client size, and chains the focus in the layout's tab order. Link labels
// are ClickLabels; images are QLabels; text boxes a QLineEdit or, when multi-line, a QPlainTextEdit.
Controls BuildForm(const layout::Form& form, QWidget* window);

}  // namespace bnx::qt

#pragma once

#include <QLabel>

namespace bnx::qt {

// A one-line label: a text wider than the label ends in "..." and is shown whole as its tooltip, so
// that nothing is cut off without a sign. Screen readers are told the whole text.
class ElidingLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  void SetFullText(const QString& text);
  QString FullText() const { return full_; }
  bool Elided() const { return text() != full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Fit();

  QString full_;
};

}  // namespace bnx::qt

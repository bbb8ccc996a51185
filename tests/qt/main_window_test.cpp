// The two windows as built from the layout: where every control sits, how it looks and takes the focus,
// what a screen reader is told, and the picture the window renders.
#include "ui/qt/main_window.hpp"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "core/package/credits.hpp"
#include "temp_folder.hpp"
#include "ui/layout.hpp"
#include "ui/qt/about_window.hpp"
#include "ui/qt/click_label.hpp"
#include "ui/qt/eliding_label.hpp"
#include "ui/qt/pictures.hpp"

using bnx::layout::Control;
using bnx::layout::Form;
using bnx::layout::Kind;

namespace {

// 15 twips to a pixel, to the nearest pixel.
int Px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }
// Position and size are rounded separately, so the right edge can differ from a rounded right edge
// in twips. With left 100 and width 100 both become 7 pixels and the box ends at 14, although 200
// twips alone would round to 13.
QRect ExpectedRect(const Control& c) { return QRect(Px(c.left), Px(c.top), Px(c.width), Px(c.height)); }

// The casts are tried in turn and the first that fits gives the text. Another kind of widget
// yields a null string, which compares equal to an empty layout text but fails against a written
// one.
QString Text(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
  if (auto* box = qobject_cast<const QPlainTextEdit*>(w)) return box->toPlainText();
  if (auto* button = qobject_cast<const QPushButton*>(w)) return button->text();
  return {};
}

// A failed QCOMPARE or QVERIFY2 returns from this helper only. The test that called it still runs
// its own checks afterwards, so those must not rely on everything here having passed.
void CheckForm(const Form& form, const QWidget& window,
               const std::function<QWidget*(const std::string&)>& find) {
  QCOMPARE(window.objectName(), QString::fromLatin1(form.name));
  // Equal minimum and maximum sizes are what makes the window impossible to resize, so both are
  // compared.
  QCOMPARE(window.minimumSize(), QSize(Px(form.clientWidth), Px(form.clientHeight)));
  QCOMPARE(window.maximumSize(), window.minimumSize());
  for (const Control& c : form.controls) {
    QWidget* w = find(c.name);
    // Stops before the pointer is used, and reports the name of the control that the window does
    // not have.
    QVERIFY2(w != nullptr, c.name);
    QCOMPARE(w->objectName(), QString::fromLatin1(c.name));
    QCOMPARE(w->geometry(), ExpectedRect(c));
    // isHidden rather than isVisible: the callers have not shown the window, so no child is
    // visible yet, while isHidden is true only for a child that was itself hidden.
    QCOMPARE(w->isHidden(), c.hidden);
    // A control without a font of its own takes the form's font.
    const auto& font = c.font ? *c.font : form.font;
    QCOMPARE(w->font().pointSizeF(), font.points);
    QCOMPARE(w->font().bold(), font.bold);
    QCOMPARE(w->font().underline(), font.underline);
    // Pictures leave the loop here, so the text, colour and button checks below do not apply to
    // them.
    if (c.kind == Kind::kImage) {
      QCOMPARE(w->focusPolicy(), Qt::NoFocus);
      continue;
    }
    // Texts are shown exactly as the layout writes them; CR LF becomes a line break.
    QCOMPARE(Text(w), QString::fromStdString(c.text).replace("\r\n", "\n"));
    if (c.kind == Kind::kLabel) {
      auto* label = static_cast<QLabel*>(w);
      // Links are reached with Tab; the other labels are only read.
      QCOMPARE(label->focusPolicy(), c.link ? Qt::StrongFocus : Qt::NoFocus);
      // The design-time texts fit their labels whole, with the default settings too.
      QCOMPARE(label->toolTip(), QString());
      // With plain text, angle brackets such as those in <Name> stay characters to be shown and
      // are not read as markup.
      QCOMPARE(label->textFormat(), Qt::PlainText);
      // Only the horizontal centring bit is looked at; the vertical alignment may be anything.
      QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), c.centered);
      QCOMPARE(label->autoFillBackground(), !c.transparent);
      // A label without a colour in the layout is expected in the window's button-text colour,
      // although a QLabel draws with its own WindowText role.
      const QColor expected = c.color ? QColor(c.color->red, c.color->green, c.color->blue)
                                      : window.palette().color(QPalette::ButtonText);
      QCOMPARE(label->palette().color(QPalette::WindowText), expected);
    }
    if (c.kind == Kind::kButton) {
      auto* button = static_cast<QPushButton*>(w);
      QCOMPARE(button->isEnabled(), c.enabled);
      // Both flags must be off, or a button could be the one that Enter presses while the focus is
      // somewhere else.
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
  }
}

}  // namespace

// Each test builds its own MainWindow and reaches the about window through it, so no state passes
// from one test to the next. Tests that send keys first wait until the window is active, because
// focus is only given in an active window; those that need it merely on screen wait until it is
// exposed.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void mainWindow_controlsFollowTheLayout() {
    bnx::qt::MainWindow window;
    CheckForm(bnx::layout::MainWindow(), window,
              [&](const std::string& name) { return window.Control(name); });
    QCOMPARE(window.windowTitle(), QString("<topic>"));
  }

  void aboutWindow_controlsFollowTheLayout() {
    bnx::qt::MainWindow window;
    // The about window is asked of the main window, not built here, so this checks the very object
    // that the main window hands out.
    bnx::qt::AboutWindow& about = window.About();
    CheckForm(bnx::layout::AboutWindow(), about,
              [&](const std::string& name) { return about.Control(name); });
    QCOMPARE(about.windowTitle(), QString("About"));
    // The expected texts are asked of the credits functions and not written out here, so a change
    // of the credits needs no change in this test.
    QCOMPARE(about.Website()->text(), QString::fromStdString(bnx::SiteHost()));
    QCOMPARE(about.Email()->text(), QString::fromStdString(bnx::AuthorEmail()));
    // The program icon at its own size.
    const QPixmap icon = static_cast<QLabel*>(about.Control("Image1"))->pixmap();
    QCOMPARE(icon.size(), QSize(32, 32));
    // Unscaled contents keep the icon at its 32 by 32 pixels whatever the size of its label; the
    // main window's picture is the opposite case.
    QVERIFY(!static_cast<QLabel*>(about.Control("Image1"))->hasScaledContents());
  }

  void windows_haveTheirFrames() {
    bnx::qt::MainWindow window;
    const Qt::WindowFlags main = window.windowFlags();
    QVERIFY(main.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(main.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!main.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!main.testFlag(Qt::WindowMaximizeButtonHint));
    // windowType masks the hint bits out of the flags, so the comparison holds whichever buttons
    // the frame has.
    QCOMPARE(window.windowType(), Qt::Window);
    // One pixel stands for the whole icon, so two pictures that agree at (8, 8) would pass as the
    // same.
    QCOMPARE(window.windowIcon().pixmap(32, 32).toImage().pixel(8, 8),
             bnx::qt::ProgramIcon().toImage().pixel(8, 8));

    const bnx::qt::AboutWindow& about = window.About();
    // A tool window has no task-bar button.
    QCOMPARE(about.windowType(), Qt::Tool);
    QVERIFY(about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Calling About() hands the window out without showing it.
    QVERIFY(!about.isVisible());
  }

  void mainWindow_picturesAndTextBoxesBehave() {
    bnx::qt::MainWindow window;
    QVERIFY(window.Picture()->hasScaledContents());
    QVERIFY(window.Description()->isReadOnly());
    QCOMPARE(window.Description()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // In Qt, making a text box read-only leaves selection by mouse only. The keyboard flag has to
    // be added after setReadOnly, which replaces the flags, or the text cannot be selected without
    // a mouse.
    QVERIFY(window.Description()->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    QVERIFY(!window.PathBox()->isReadOnly());
    // No length limit worth the name: a long path is kept whole.
    const QString longPath = "/" + QString(40000, 'a');
    // A QLineEdit keeps at most 32767 characters by default. This path has 40001, so a box left at
    // the default would cut it.
    window.PathBox()->setText(longPath);
    QCOMPARE(window.PathBox()->text(), longPath);
    // picHand holds the hand cursor and is never shown.
    QCOMPARE(window.Label("picHand")->pixmap().size(), QSize(32, 32));
    QVERIFY(window.Label("picHand")->isHidden());
  }

  void mainWindow_tabFollowsTheLayoutOrder() {
    bnx::qt::MainWindow window;
    // Tab skips disabled controls, and this button starts disabled. Enabled, it can take its place
    // in the chain.
    window.Button("cmdUninstall")->setEnabled(true);
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The walk below sends its first Tab from here, so the focus has to start on the first control
    // of the chain.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.PathBox()));
    QStringList order;
    for (const Control* c : bnx::layout::FocusChain(bnx::layout::MainWindow())) order << c->name;
    order << order.front();  // and round again
    // Each Tab goes from entry i - 1 to entry i. With N controls the list holds N + 1 names, so N
    // presses end where they began.
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTRY_COMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
  }

  void screenReader_isToldNamesAndTexts() {
    bnx::qt::MainWindow window;
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The folder box is named by the prompt above it.
    QAccessibleInterface* path = QAccessible::queryAccessibleInterface(window.PathBox());
    QVERIFY(path != nullptr);
    QCOMPARE(path->text(QAccessible::Name), QString("Choose Brawlnix folder:"));
    QCOMPARE(path->role(), QAccessible::EditableText);
    window.PathBox()->setText("/games/bnx");
    // The interface was fetched before the text changed, so it has to read the box when asked and
    // not keep an earlier value.
    QCOMPARE(path->text(QAccessible::Value), QString("/games/bnx"));

    QAccessibleInterface* uninstall = QAccessible::queryAccessibleInterface(window.Button("cmdUninstall"));
    QCOMPARE(uninstall->text(QAccessible::Name), QString("Uninstall"));
    QVERIFY(uninstall->state().disabled);
    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(window.Label("lblName"));
    QCOMPARE(name->text(QAccessible::Name), QString("<Name>"));
    QAccessibleInterface* description = QAccessible::queryAccessibleInterface(window.Description());
    // Only the presence of a name is required here; its wording is left open.
    QVERIFY(!description->text(QAccessible::Name).isEmpty());
    QVERIFY(description->state().readOnly);
  }

  // QtTest runs the test of the same name without _data once for each row, and QFETCH picks up
  // that row's key.
  void buttons_arePressedByReturnEnterAndSpaceWhenFocused_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void buttons_arePressedByReturnEnterAndSpaceWhenFocused() {
    QFETCH(int, key);
    bnx::qt::MainWindow window;
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList pressed;
    // All three buttons are recorded, though cmdUninstall never gets the focus, so that a press
    // that goes astray shows up in the list.
    for (const char* name : {"cmdBrowse", "cmdInstall", "cmdUninstall"}) {
      QObject::connect(window.Button(name), &QPushButton::clicked, [&pressed, name] { pressed << name; });
    }
    for (const char* name : {"cmdInstall", "cmdBrowse"}) {
      window.Button(name)->setFocus(Qt::TabFocusReason);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.Button(name)));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }
    // In the folder box the key is the box's own: no button is pressed for it.
    window.PathBox()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.PathBox()));
    QTest::keyClick(window.PathBox(), Qt::Key(key));
    // One comparison settles three things: each focused button was pressed exactly once, in the
    // order of the loop, and the key in the folder box added no third entry.
    QCOMPARE(pressed, (QStringList{"cmdInstall", "cmdBrowse"}));
  }

  void links_openByReturnEnterAndSpaceWhenFocused_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void links_openByReturnEnterAndSpaceWhenFocused() {
    QFETCH(int, key);
    bnx::qt::MainWindow window;
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (bnx::qt::ClickLabel* link : {window.Link("lblAbout"), window.Link("lblAbout2")}) {
      // A new spy for each link starts at 0, so the counts below belong to that link alone.
      QSignalSpy clicks(link, &bnx::qt::ClickLabel::clicked);
      link->setFocus(Qt::TabFocusReason);
      QTRY_VERIFY(link->hasFocus());
      QTest::keyClick(link, Qt::Key(key));
      QCOMPARE(clicks.count(), 1);
      QTest::keyClick(link, Qt::Key_A);  // any other key opens nothing
      QCOMPARE(clicks.count(), 1);
    }
  }

  void links_showWhereTheFocusIsWhenReachedByTab() {
    bnx::qt::MainWindow window;
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    bnx::qt::ClickLabel* credit = window.Link("lblAbout");
    // Taken while the focus is still elsewhere; grabbed later, both pictures would show the
    // focused look.
    const QImage unfocused = credit->grab().toImage();
    window.Description()->setFocus(Qt::TabFocusReason);
    // A real Tab press is used, so this also requires lblAbout to follow the description box in
    // the focus order.
    QTest::keyClick(window.Description(), Qt::Key_Tab);
    QTRY_VERIFY(credit->hasFocus());
    QVERIFY(credit->grab().toImage() != unfocused);
  }

  void links_areLinksToScreenReadersThatPressOpens() {
    bnx::qt::MainWindow window;
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (bnx::qt::ClickLabel* link : {window.Link("lblAbout"), window.Link("lblAbout2"),
                                      window.About().Email(), window.About().Website()}) {
      QAccessibleInterface* told = QAccessible::queryAccessibleInterface(link);
      QVERIFY(told != nullptr);
      QCOMPARE(told->role(), QAccessible::Link);
      // The name is compared with the full text, since text() may hold a shortened form.
      QCOMPARE(told->text(QAccessible::Name), link->FullText());
      QVERIFY(told->state().focusable);
      QVERIFY(told->actionInterface() != nullptr);
      QVERIFY(told->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
      QSignalSpy clicks(link, &bnx::qt::ClickLabel::clicked);
      told->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      // Counted at once without waiting, so the press action has to emit clicked before doAction
      // returns.
      QCOMPARE(clicks.count(), 1);
    }
    // A label that is only read stays text.
    QCOMPARE(QAccessible::queryAccessibleInterface(window.Label("lblName"))->role(), QAccessible::StaticText);
  }

  void labels_tooLongEndInAnEllipsisWithTheWholeTextAsTooltip() {
    bnx::qt::MainWindow window;
    // 120 wide letters are meant to overflow every label in the list, and the beginning "By W" has
    // to survive the shortening.
    const QString whole = "By " + QString(120, QLatin1Char('W')) + " and friends";
    std::vector<bnx::qt::ElidingLabel*> labels{window.TextLabel("lblTopic"), window.TextLabel("lblName"),
                                               window.TextLabel("lblCreator"), window.Link("lblAbout")};
    labels.push_back(static_cast<bnx::qt::ElidingLabel*>(window.About().Control("Label2")));
    for (bnx::qt::ElidingLabel* label : labels) {
      label->SetFullText(whole);
      QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->objectName()));
      QVERIFY(label->text().startsWith("By W"));
      // The shortened text is measured in the label's own font, ellipsis included, so it must fit
      // and not merely be shorter.
      QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
      QCOMPARE(label->toolTip(), whole);
      QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), whole);
      // A short text afterwards must also clear the tooltip, or the label would go on offering the
      // previous one.
      label->SetFullText("Kim");
      QCOMPARE(label->text(), QString("Kim"));
      QCOMPARE(label->toolTip(), QString());
    }
    // A box made wide enough shows the whole text again.
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bnx::qt::ElidingLabel* credit = window.Link("lblAbout");
    const QString line = "(C) " + QString(60, QLatin1Char('x'));
    credit->SetFullText(line);
    QVERIFY(credit->Elided());
    // Qt delivers the resize event at once only to a visible widget and puts it off for a hidden
    // one. The window therefore has to be on screen before the text is compared straight after
    // this call.
    credit->resize(credit->fontMetrics().horizontalAdvance(line) + 4, credit->height());
    QCOMPARE(credit->text(), line);
    QCOMPARE(credit->toolTip(), QString());
  }

  void mainWindow_rendersWhereTheLayoutSays() {
    bnx::qt::MainWindow window;
    // A green picture, stretched to its box, shows where imgPicture sits.
    QImage green(10, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    window.Picture()->setPixmap(QPixmap::fromImage(green));
    window.ShowCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bnx::testing::TempFolder folder;
    const QString file = QString::fromStdString((folder.path() / "frmMain.png").string());
    // PNG is lossless, so the colours read back can be compared exactly.
    QVERIFY(window.grab().save(file));
    QImage shot(file);
    shot = shot.scaled(shot.size() / shot.devicePixelRatio());
    QCOMPARE(shot.size(), QSize(334, 400));

    const Form& form = bnx::layout::MainWindow();
    const QRect picture = ExpectedRect(form.Find("imgPicture"));
    // QRect::bottomRight is the last pixel inside the box, not the one past it, so all three
    // points must be green.
    for (const QPoint p : {picture.topLeft(), picture.bottomRight(), picture.center()}) {
      QCOMPARE(QColor(shot.pixel(p)), QColor(Qt::green));
    }
    // Two pixels beyond either side the green must have ended, which catches a picture that is
    // drawn too wide or shifted.
    QVERIFY(QColor(shot.pixel(picture.left() - 2, picture.center().y())) != QColor(Qt::green));
    QVERIFY(QColor(shot.pixel(picture.right() + 2, picture.center().y())) != QColor(Qt::green));

    // The four lines run across the window in the window-text colour, the rows beside them do not.
    const QColor ink = window.palette().color(QPalette::WindowText);
    const QColor face = window.palette().color(QPalette::Window);
    for (const auto& line : form.lines) {
      const int y = Px(line.y);
      QCOMPARE(QColor(shot.pixel(320, y)), ink);
      // Column 333 is the last of the 334, so the line has to reach the right edge of the window.
      QCOMPARE(QColor(shot.pixel(333, y)), ink);
    }
    // 3960 twips are pixel row 264, so this looks at row 261, three above it.
    QCOMPARE(QColor(shot.pixel(200, Px(3960) - 3)), face);

    // Each button paints inside its own box: its face differs from the window somewhere inside,
    // and the window shows just outside it.
    for (const char* name : {"cmdBrowse", "cmdInstall", "cmdUninstall"}) {
      const QRect box = ExpectedRect(form.Find(name));
      bool painted = false;
      // Walks the middle row of the button and stops at the first pixel that is not the window
      // colour. A border, a face or a letter will do, so the check does not depend on how the
      // style draws buttons.
      for (int x = box.left(); x <= box.right() && !painted; ++x)
        painted = QColor(shot.pixel(x, box.center().y())) != face;
      QVERIFY2(painted, name);
      QCOMPARE(QColor(shot.pixel(box.center().x(), box.bottom() + 3)), face);
    }
  }
};

// Supplies main with the application object and runs the private slots. The .moc include that
// follows is needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

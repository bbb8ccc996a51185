// The core's window operations on the real Qt windows: texts in and out as bytes, pictures, sizes,
// message boxes and the folder box's change handler.
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtEndian>
#include <QtTest>

#include "core/errors.hpp"
#include "modal_answers.hpp"
#include "temp_folder.hpp"
#include "ui/qt/event_dispatch.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/qt_window_ops.hpp"

namespace {

// Each read hands back the caller's fallback and each write is dropped, so a test neither depends
// on settings saved on the machine nor changes them through this store.
class NoSettings : public bnx::SettingsStore {
 public:
  std::string Get(const std::string&, const std::string&, const std::string&,
                  const std::string& fallback) override {
    return fallback;
  }
  void Set(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

// A 4 x 4 red GIF: Qt reads GIF but cannot write it.
const QByteArray kRedGif = QByteArray::fromHex(
    "47494638396104000400f00000ff000000000021f90400000000002c00000000040004000002048"
    "48f0905003b");

// A PNG whose header gives `size`, followed by the data of a picture of one pixel: enough for a reader to
// know the size, far too little to make a picture of it.
QByteArray PngHeadOfSize(QSize size) {
  // Qt writes a real PNG of one pixel first, so signature and chunks are well formed. Only the
  // header's width, height and checksum are then overwritten in place, which leaves the file's
  // length as it was.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImage one(1, 1, QImage::Format_RGB32);
  one.fill(Qt::blue);
  one.save(&buffer, "PNG");
  // The IHDR chunk: length (8), type (12), width (16), height (20), ..., its CRC over type and data (29).
  auto put32 = [&png](int at, quint32 value) { qToBigEndian(value, png.data() + at); };
  // PNG stores its numbers with the high byte first: a width of 8001 goes in as 00 00 1F 41.
  put32(16, static_cast<quint32>(size.width()));
  put32(20, static_cast<quint32>(size.height()));
  // The usual CRC-32, bit by bit: it starts from all ones and is inverted at the end. Bytes 12 to
  // 28 are the chunk's 4 type bytes and 13 data bytes. With the old checksum left in place, a
  // reader could turn the header down as damaged before looking at the size.
  quint32 crc = 0xFFFFFFFFu;
  for (int i = 12; i < 29; ++i) {
    crc ^= static_cast<unsigned char>(png[i]);
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  put32(29, ~crc);
  return png;
}

// The order of the members matters: dispatch is built from settings, and ops from main and
// dispatch. Members are constructed from top to bottom and destroyed in reverse, so what ops was
// built on outlives it.
struct Window {
  NoSettings settings;
  bnx::qt::Dispatcher dispatch{settings};
  bnx::qt::MainWindow main;
  bnx::qt::QtWindowOps ops{main, dispatch};
};

}  // namespace

class WindowOpsTest : public QObject {
  Q_OBJECT

 private slots:
  // A lone E9 byte is not valid UTF-8 and has to be shown as Latin-1, while the pair C3 A9 is
  // valid and shows the same letter. The markup row must reach the label as it stands, with
  // nothing escaped or stripped.
  void name_keepsTheBytesItWasGivenAndShowsThemDecoded_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("latin-1") << QByteArray("Jos\xe9") << QString::fromLatin1("Jos\xe9");
    QTest::newRow("utf-8") << QByteArray("Jos\xc3\xa9") << QString::fromUtf8("Jos\xc3\xa9");
    QTest::newRow("looks like markup") << QByteArray("<b>Kim</b> & Co") << QString("<b>Kim</b> & Co");
  }
  void name_keepsTheBytesItWasGivenAndShowsThemDecoded() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    Window w;
    QCOMPARE(w.ops.Name(), std::string("<Name>"));
    w.ops.SetName(bytes.toStdString());
    // The name has to come back from the bytes given, not from the label: encoding the shown text
    // as UTF-8 would turn the Latin-1 row's single E9 into C3 A9.
    QCOMPARE(QByteArray::fromStdString(w.ops.Name()), bytes);
    QCOMPARE(w.main.Label("lblName")->text(), shown);
  }

  void texts_reachTheirControls() {
    Window w;
    w.ops.SetCaption("Install Weapon");
    w.ops.SetTopic("Install Weapon");
    w.ops.SetCreator("By Kim");
    // The description goes in with CR LF and is read back with LF alone, the last line break
    // included.
    w.ops.SetDescription("First\r\nSecond\r\n");
    w.ops.SetCreditCaption("(C) us");
    // The two flags differ so that swapping the buttons would fail the checks below.
    w.ops.EnableCommands(false, true);
    QCOMPARE(w.main.windowTitle(), QString("Install Weapon"));
    QCOMPARE(w.main.Label("lblTopic")->text(), QString("Install Weapon"));
    QCOMPARE(w.main.Label("lblCreator")->text(), QString("By Kim"));
    QCOMPARE(w.main.Description()->toPlainText(), QString("First\nSecond\n"));
    QCOMPARE(w.main.Label("lblAbout")->text(), QString("(C) us"));
    QVERIFY(!w.main.Button("cmdInstall")->isEnabled());
    QVERIFY(w.main.Button("cmdUninstall")->isEnabled());
  }

  void path_setRunsTheChangeHandlerOnceEvenForTheSameText() {
    Window w;
    QStringList seen;
    // The handler reads the path while it runs, so the list also shows that the box holds the new
    // text before the handler is called.
    w.ops.SetPathChangedHandler([&] { seen << QString::fromStdString(w.ops.Path()); });
    w.ops.SetPath("/games/bnx");
    // A QLineEdit does not signal a change when it is given the text it already has, so a handler
    // resting on that signal alone would miss this call.
    w.ops.SetPath("/games/bnx");
    w.ops.SetPath("");
    QCOMPARE(seen, (QStringList{"/games/bnx", "/games/bnx", ""}));
    // The player's typing is reported through the window's own signal instead.
    QSignalSpy edited(&w.main, &bnx::qt::MainWindow::pathEdited);
    // One key press must raise pathEdited once and leave the handler's count at the three calls
    // made by SetPath.
    QTest::keyClick(w.main.PathBox(), 'x');
    QCOMPARE(edited.count(), 1);
    QCOMPARE(seen.size(), 3);
  }

  void path_readsBackAsTheFileSystemsBytes() {
    Window w;
    // The text is put straight into the box, so there are no bytes from SetPath to fall back on
    // and the path has to be encoded from the text: the o with two dots becomes C3 B6.
    w.main.PathBox()->setText(QString::fromUtf8("/home/j\xc3\xb6rg/Brawlnix"));
    QCOMPARE(w.ops.Path(), std::string("/home/j\xc3\xb6rg/Brawlnix"));
  }

  void path_comesBackAsTheBytesItWasSetFrom_data() {
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QString>("edited");  // empty: left as shown
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("latin-1, unchanged")
        << QByteArray("/g/Jeux \xe9t\xe9") << QString() << QByteArray("/g/Jeux \xe9t\xe9");
    // Typing on after a Latin-1 path keeps its encoding: the old E9 bytes stay single and only
    // /BNX is added.
    QTest::newRow("latin-1, typed on")
        << QByteArray("/g/Jeux \xe9t\xe9") << QString::fromLatin1("/g/Jeux \xe9t\xe9/BNX")
        << QByteArray("/g/Jeux \xe9t\xe9/BNX");
    // The euro sign has no place in Latin-1, so the path comes back as UTF-8, with the sign as E2
    // 82 AC.
    QTest::newRow("latin-1, then a character beyond it")
        << QByteArray("/g/Jeux \xe9t\xe9") << QString::fromUtf8("/g/Jeux \xe2\x82\xac")
        << QByteArray("/g/Jeux \xe2\x82\xac");
    QTest::newRow("utf-8, unchanged")
        << QByteArray("/g/J\xc3\xa9") << QString() << QByteArray("/g/J\xc3\xa9");
    QTest::newRow("utf-8, typed on") << QByteArray("/g/J\xc3\xa9")
                                     << QString::fromUtf8("/g/J\xc3\xa9\xc3\xa9")
                                     << QByteArray("/g/J\xc3\xa9\xc3\xa9");
  }
  void path_comesBackAsTheBytesItWasSetFrom() {
    QFETCH(QByteArray, given);
    QFETCH(QString, edited);
    QFETCH(QByteArray, read);
    Window w;
    w.ops.SetPath(given.toStdString());
    // setText replaces the whole text of the box, so each edited value is the full path and not
    // just the part typed on.
    if (!edited.isEmpty()) w.main.PathBox()->setText(edited);
    QCOMPARE(QByteArray::fromStdString(w.ops.Path()), read);
  }

  void picture_largeIsKeptOnlyScaledToItsBox_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("palette");
    // At four bytes a pixel, 6000 x 6000 takes 144 million bytes once decoded and 8000 x 8000
    // takes 256 million, though a PNG of one colour is a small file. The limit of 8000 is itself
    // allowed.
    QTest::newRow("6000 x 6000") << QSize(6000, 6000) << "big.png" << false;
    QTest::newRow("8000 x 8000, the largest") << QSize(8000, 8000) << "big.png" << false;
    QTest::newRow("8000 wide, 30 high") << QSize(8000, 30) << "big.png" << false;
    // One bit a pixel and a palette of two colours, as image tools write a picture of one colour.
    QTest::newRow("6000 x 6000 in two colours") << QSize(6000, 6000) << "big.png" << true;
    QTest::newRow("bitmap of 6000 x 6000") << QSize(6000, 6000) << "big.bmp" << false;
  }
  void picture_largeIsKeptOnlyScaledToItsBox() {
    QFETCH(QSize, size);
    QFETCH(QString, file);
    QFETCH(bool, palette);
    bnx::testing::TempFolder folder;
    {
      // The inner block frees this large image before the picture is loaded, so the two are not in
      // memory together.
      QImage blue(size, palette ? QImage::Format_Mono : QImage::Format_RGB32);
      if (palette) {
        blue.setColorTable({qRgb(0, 0, 255), qRgb(255, 255, 255)});
        // For an image with a palette, fill takes an index and not a colour; index 0 is the blue
        // entry set above.
        blue.fill(0);
      } else {
        blue.fill(Qt::blue);
      }
      QVERIFY(blue.save(QString::fromStdString(folder.str() + "/") + file));
    }
    Window w;
    w.ops.SetPicture(folder.str() + "\\" + file.toStdString());
    const QImage shown = w.main.Picture()->pixmap().toImage();
    // The pixmap has the label's own size, which shows that the full picture was scaled down and
    // not kept for the label to stretch.
    QCOMPARE(shown.size(), w.main.Picture()->size());
    // Scaling a picture of one colour must leave that colour exact, so no tolerance is needed,
    // even in the first and last columns where a bad edge would show.
    for (const QPoint p :
         {QPoint(0, 0), QPoint(shown.width() / 2, shown.height() / 2), QPoint(shown.width() - 1, 7)})
      QCOMPARE(shown.pixelColor(p), QColor(Qt::blue));
  }

  void picture_largerThanTheLargestIsRefusedNamingTheLimit_data() {
    QTest::addColumn<QSize>("size");
    // Each side is tested by itself, one pixel over. 8001 x 2 is only 16002 pixels, so the limit
    // must be on the sides and not on the area.
    QTest::newRow("8001 wide") << QSize(8001, 2);
    QTest::newRow("8001 high") << QSize(2, 8001);
    QTest::newRow("16000 x 16000") << QSize(16000, 16000);
  }
  void picture_largerThanTheLargestIsRefusedNamingTheLimit() {
    QFETCH(QSize, size);
    bnx::testing::TempFolder folder;
    // The file holds pixel data for one pixel only, so the refusal must come from the size in the
    // header; an attempt to decode it would end with another message.
    folder.Write("big.png", PngHeadOfSize(size).toStdString());
    Window w;
    try {
      w.ops.SetPicture(folder.str() + "\\big.png");
      QFAIL("no error raised");
    } catch (const bnx::RuntimeError& e) {
      const QString expected = QString(
                                   "big.png cannot be loaded: it is %1 x %2 pixels; pictures up to 8000 x "
                                   "8000 pixels are shown.")
                                   .arg(size.width())
                                   .arg(size.height());
      // Only the end of the message is compared, because the folder before the file name differs
      // from run to run.
      QVERIFY2(QString(e.what()).endsWith(expected), e.what());
    }
    QVERIFY(w.main.Picture()->pixmap().isNull());
  }

  void picture_loadsEachCommonFormatStretched_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");  // empty: the one the name says
    QTest::newRow("png") << "item.png" << QByteArray();
    QTest::newRow("bmp") << "item.bmp" << QByteArray();
    QTest::newRow("jpeg") << "item.jpg" << QByteArray();
    QTest::newRow("gif") << "item.gif" << QByteArray("GIF");
    QTest::newRow("named without its own extension") << "item.dat" << QByteArray("PNG");
    // In this row and the two after it, name and content disagree, and the content has to decide
    // which reader is used.
    QTest::newRow("a bitmap named as a png") << "item.png" << QByteArray("BMP");
    QTest::newRow("a png named as a bitmap") << "item.bmp" << QByteArray("PNG");
    QTest::newRow("a jpeg named as a bitmap") << "item.bmp" << QByteArray("JPEG");
  }
  void picture_loadsEachCommonFormatStretched() {
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    bnx::testing::TempFolder folder;
    const QString path = QString::fromStdString((folder.path() / file.toStdString()).string());
    if (format == "GIF") {
      folder.Write(file.toStdString(), kRedGif.toStdString());
    } else {
      QImage red(4, 4, QImage::Format_RGB32);
      red.fill(Qt::red);
      // A null format lets QImage choose by the file's extension; the rows with a format write
      // that one whatever the name says.
      QVERIFY(red.save(path, format.isEmpty() ? nullptr : format.constData()));
    }
    Window w;
    // The core names the file with backslashes below the package folder.
    w.ops.SetPicture(folder.str() + "\\" + file.toStdString());
    const QImage shown = w.main.Picture()->pixmap().toImage();
    // A small picture stays at 4 x 4 in the pixmap and the label stretches it, unlike the large
    // ones, which are scaled when loaded.
    QCOMPARE(shown.size(), QSize(4, 4));
    const QColor pixel = shown.pixelColor(2, 2);
    // JPEG loses some precision, so the red is checked within a margin.
    QVERIFY2(pixel.red() > 240 && pixel.green() < 16 && pixel.blue() < 16, qPrintable(pixel.name()));
    QVERIFY(w.main.Picture()->hasScaledContents());
  }

  void picture_thatIsNoPictureIsARuntimeErrorNamingTheFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no picture at all") << QByteArray("not a picture at all");
    // This row and the next begin with the signature of a real format, so they look like pictures
    // until the rest is read.
    QTest::newRow("only the start of a bitmap") << QByteArray("BM and nothing more");
    QTest::newRow("only the start of a png") << QByteArray("\x89PNG\r\n\x1a\n and nothing more");
  }
  void picture_thatIsNoPictureIsARuntimeErrorNamingTheFile() {
    QFETCH(QByteArray, bytes);
    bnx::testing::TempFolder folder;
    folder.Write("item.png", bytes.toStdString());
    Window w;
    try {
      w.ops.SetPicture(folder.str() + "\\item.png");
      QFAIL("no error raised");
    } catch (const bnx::RuntimeError& e) {
      // The file's name and Qt's reason, which is never empty.
      QVERIFY2(QString(e.what()).contains("item.png cannot be loaded: "), e.what());
      QVERIFY2(!QString(e.what()).endsWith("loaded: ."), e.what());
    }
    QVERIFY(w.main.Picture()->pixmap().isNull());
  }

  void outerSize_setsTheLayoutsClientArea() {
    Window w;
    // At 15 units to the pixel, 5100 x 6480 is 340 x 432; the client area is 6 pixels narrower and
    // 32 lower, 334 x 400. Equal minimum and maximum sizes keep the window from being resized.
    w.ops.SetOuterSize(5100, 6480);
    QCOMPARE(w.main.minimumSize(), QSize(334, 400));
    QCOMPARE(w.main.maximumSize(), QSize(334, 400));
  }

  void creditGeometry_placesTheCreditLabel() {
    Window w;
    // Each value is divided by 15: 15, 5760, 4500 and 255 become 1, 384, 300 and 17.
    w.ops.SetCreditGeometry(15, 5760, 4500, 255);
    QCOMPARE(w.main.Label("lblAbout")->geometry(), QRect(1, 384, 300, 17));
  }

  void messageBox_showsStyleAndTitle_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("icon");
    QTest::newRow("ok alone") << 0 << int(QMessageBox::NoIcon);
    QTest::newRow("critical stop") << 16 << int(QMessageBox::Critical);
  }
  void messageBox_showsStyleAndTitle() {
    QFETCH(int, style);
    QFETCH(int, icon);
    Window w;
    // This must be in place before MessageBox is called, since a modal box waits for an answer.
    bnx::testing::ModalAnswers player;
    w.ops.MessageBox("Error: Path not found\r\nFile: a.dat\r\nDestination: data\\a.dat", style, "Error");
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].title, QString("Error"));
    // Line breaks turn from CR LF into LF, while the backslashes of the path stay as they are.
    QCOMPARE(player.boxes[0].text, QString("Error: Path not found\nFile: a.dat\nDestination: data\\a.dat"));
    QCOMPARE(int(player.boxes[0].icon), icon);
  }

  void endProgram_unwindsToTheDispatcher() {
    Window w;
    QList<int> exits;
    bnx::qt::SetExitHook([&](int code) { exits << code; });
    bool after = false;
    // EndProgram leaves the running body for the dispatcher, which reports exit code 0 to the
    // hook. The second Run must then not carry out its body.
    w.dispatch.Run([&] { w.ops.EndProgram(); });
    w.dispatch.Run([&] { after = true; });
    // The hook refers to the local list exits, so it is removed before the checks: a failing
    // QCOMPARE returns at once and would leave it pointing at a list that is gone.
    bnx::qt::SetExitHook({});
    QCOMPARE(exits, QList<int>{0});
    QVERIFY(!after);
  }
};

// QTEST_MAIN sets up the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(WindowOpsTest)
#include "window_ops_test.moc"

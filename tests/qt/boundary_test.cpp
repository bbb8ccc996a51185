// The edges between the core and Qt: texts as bytes, the settings file, the hand cursor file, links,
// and the event dispatch that turns program end and run-time errors into the end of the process.
#include <QFile>
#include <QSettings>
#include <QtTest>

#include "core/errors.hpp"
#include "modal_answers.hpp"
#include "temp_folder.hpp"
#include "ui/qt/event_dispatch.hpp"
#include "ui/qt/execute_link.hpp"
#include "ui/qt/pictures.hpp"
#include "ui/qt/program_folder.hpp"
#include "ui/qt/qt_settings_store.hpp"
#include "ui/qt/text_bytes.hpp"
#include "url_catcher.hpp"

namespace {

// Counts what Flush was asked, to see that the dispatcher saves before the end.
class CountingSettings : public bnx::SettingsStore {
 public:
  // A plain tally, so that a test can tell one save from none or from a repeated one.
  int flushes = 0;
  // Answers as an empty store would: the caller's own fallback comes back, and no setting reaches
  // the dispatcher from here.
  std::string Get(const std::string&, const std::string&, const std::string&,
                  const std::string& fallback) override {
    return fallback;
  }
  void Set(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void Flush() override { ++flushes; }
};

}  // namespace

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// "_data", and calls init and cleanup around every row. Exit codes therefore count per row.
class BoundaryTest : public QObject {
  Q_OBJECT

 private slots:
  // The hook notes the exit code where the process would end, which lets a test go on and look at
  // what happened after the end.
  void init() {
    exits_.clear();
    bnx::qt::SetExitHook([this](int code) { exits_ << code; });
  }
  // The hook holds a pointer to this object, so it is taken out again after each row.
  void cleanup() { bnx::qt::SetExitHook({}); }

  // A text is decoded as a whole, one way or the other: a single byte that breaks UTF-8 makes all
  // of it Latin-1. No row may yield a replacement character.
  void fromBytes_decodesUtf8ElseLatin1_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ascii") << QByteArray("Kim Lee") << QString("Kim Lee");
    // Five bytes give four characters here, while the Latin-1 row reaches the same four from four
    // bytes.
    QTest::newRow("utf-8") << QByteArray("Jos\xc3\xa9") << QString::fromUtf8("Jos\xc3\xa9");
    QTest::newRow("latin-1") << QByteArray("Jos\xe9") << QString::fromLatin1("Jos\xe9");
    // 0xC3 opens a two-byte sequence whose second byte is absent, so the text falls back to
    // Latin-1 and shows three characters.
    QTest::newRow("cut utf-8 at the end") << QByteArray("ab\xc3") << QString::fromLatin1("ab\xc3");
    QTest::newRow("empty") << QByteArray() << QString();
  }
  void fromBytes_decodesUtf8ElseLatin1() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(bnx::qt::FromBytes(bytes.toStdString()), shown);
  }

  // The link lies in the root and its target one folder deeper, so an answer that did not follow
  // the link would be the root. The byte 0xE9 in the folder's name must come back unchanged.
  void programFolder_isTheFolderOfTheFileItsLinkLeadsTo_asBytes() {
    bnx::testing::TempFolder root;
    const std::string folder = root.str() + "/Pack\xe9";
    root.Write("Pack\xe9/Install", "program");
    std::filesystem::create_symlink(folder + "/Install", root.path() / "link");
    QCOMPARE(QByteArray::fromStdString(bnx::qt::ProgramFolder((root.str() + "/link").c_str())),
             QByteArray::fromStdString(folder));
    // The running program's own folder by default.
    QCOMPARE(QByteArray::fromStdString(bnx::qt::ProgramFolder()),
             QFile::encodeName(QCoreApplication::applicationDirPath()));
  }

  // Each pair becomes one character, also at the very end: ten bytes in, eight characters out.
  void displayText_turnsCrLfIntoLineBreaks() {
    QCOMPARE(bnx::qt::DisplayText("one\r\ntwo\r\n"), QString("one\ntwo\n"));
  }

  void settings_roundTripBytesInTheUsersIniFile_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("utf-8 path") << QByteArray("/home/j\xc3\xb6rg/Brawlnix");
    QTest::newRow("latin-1 path") << QByteArray("/home/j\xf6rg/Brawlnix");
    // Blanks at the ends of an unquoted INI value are lost on reading, so this row fails if the
    // store writes the value bare.
    QTest::newRow("blanks kept") << QByteArray(" /games/bnx ");
  }
  void settings_roundTripBytesInTheUsersIniFile() {
    QFETCH(QByteArray, value);
    bnx::testing::TempFolder home;
    // QSettings objects that already exist keep their old path, so the path is set before the
    // store is made.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(home.str()));
    {
      // The first store is gone before the file is examined, and the value is then read through a
      // second one.
      bnx::qt::QtSettingsStore store;
      // Nothing is stored yet, so the fallback must come back; this also shows that the fresh
      // folder is the one in use.
      QCOMPARE(store.Get("bnxItemsInstaller", "bnxpath", "1", "0"), std::string("0"));
      store.Set("bnxItemsInstaller", "bnxpath", "1", value.toStdString());
    }
    QVERIFY(home.Has("bnxItemsInstaller/bnxItemsInstaller.ini"));
    QVERIFY(QByteArray::fromStdString(home.Read("bnxItemsInstaller/bnxItemsInstaller.ini"))
                .contains("[bnxpath]"));
    bnx::qt::QtSettingsStore again;
    QCOMPARE(QByteArray::fromStdString(again.Get("bnxItemsInstaller", "bnxpath", "1", "0")), value);
  }

  void settings_readableByOtherTools() {
    bnx::testing::TempFolder home;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(home.str()));
    bnx::qt::QtSettingsStore store;
    store.Set("bnxItemsInstaller", "bnxpath", "1", "/games/Brawlnix");
    // Read with plain QSettings, where a slash joins section and key: an ordinary path has to be
    // stored as ordinary text.
    QSettings file(QString::fromStdString(home.str() + "/bnxItemsInstaller/bnxItemsInstaller.ini"),
                   QSettings::IniFormat);
    QCOMPARE(file.value("bnxpath/1").toString(), QString("/games/Brawlnix"));
  }

  void settings_unwritableFileIsARuntimeError() {
    bnx::testing::TempFolder home;
    // A folder where the file should be: nothing can be written there.
    home.MakeFolder("bnxItemsInstaller/bnxItemsInstaller.ini");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(home.str()));
    bnx::qt::QtSettingsStore store;
    // The failure has to surface in Set itself, while the caller can still report it, and not at a
    // later flush.
    QVERIFY_THROWS_EXCEPTION(bnx::RuntimeError, store.Set("bnxItemsInstaller", "bnxpath", "1", "/games"));
  }

  // The hot spot is the pixel that does the pointing, so it has to lie on the drawn tip: column 5
  // of the top row.
  void handCursor_isTheDrawnHandWithItsHotSpotAtTheFingerTip() {
    const bnx::qt::CursorPicture hand = bnx::qt::HandPicture();
    QCOMPARE(hand.image.size(), QSize(32, 32));
    QCOMPARE(hand.hotSpot, QPoint(5, 0));
    // Black outline at the tip, white inside the finger, transparent around it.
    QCOMPARE(hand.image.pixel(5, 0), qRgba(0, 0, 0, 255));
    QCOMPARE(hand.image.pixel(5, 3), qRgba(255, 255, 255, 255));
    QCOMPARE(qAlpha(hand.image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(hand.image.pixel(31, 31)), 0);
    const QCursor cursor = bnx::qt::HandCursor();
    // Qt reports this shape for a cursor made from a picture; a stock cursor would report its own
    // shape.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(5, 0));
  }

  // The broken files are derived from the built-in cursor, so each differs from a good one in a
  // single respect.
  void cursorReader_refusesOtherFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QFile icon(":/bnx/icon.png");
    QVERIFY(icon.open(QIODevice::ReadOnly));
    QFile cursor(":/bnx/hand.cur");
    QVERIFY(cursor.open(QIODevice::ReadOnly));
    const QByteArray whole = cursor.readAll();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a png") << icon.readAll();
    // The start of the file is intact and only the last ten bytes are gone, so the reader has to
    // check lengths as well as the header.
    QTest::newRow("cut short") << whole.left(whole.size() - 10);
    QByteArray icoType = whole;
    // The third byte holds the low half of the type in this format: 1 marks an icon, 2 a cursor.
    // Writing to the copy leaves the other rows' bytes alone.
    icoType[2] = 1;
    QTest::newRow("an icon directory") << icoType;
  }
  void cursorReader_refusesOtherFiles() {
    QFETCH(QByteArray, bytes);
    QVERIFY(bnx::qt::ReadMonochromeCursor(bytes).image.isNull());
  }

  // The list is compared whole, so it shows the order of the two addresses and that the empty one
  // opened nothing.
  void executeLink_opensTheAddressAndNothingForAnAlteredOne() {
    bnx::testing::UrlCatcher catcher({"https", "mailto"});
    QVERIFY(bnx::qt::ExecuteLink("https://www.example.org/items"));
    QVERIFY(bnx::qt::ExecuteLink("mailto:author@example.org"));
    QVERIFY(!bnx::qt::ExecuteLink(""));
    QCOMPARE(catcher.opened,
             (QList<QUrl>{QUrl("https://www.example.org/items"), QUrl("mailto:author@example.org")}));
  }

  // ProgramEnded is the orderly end: Run catches it, saves the settings once and exits with 0.
  // Nothing may escape from Run, because Qt's event loop cannot carry exceptions.
  void dispatch_programEndFlushesAndExitsWithoutABox() {
    CountingSettings settings;
    bnx::qt::Dispatcher dispatch(settings);
    bnx::testing::ModalAnswers player;
    bool after = false;
    dispatch.Run([] { throw bnx::ProgramEnded{}; });
    QCOMPARE(exits_, QList<int>{0});
    QCOMPARE(settings.flushes, 1);
    QVERIFY(player.boxes.empty());
    QVERIFY(dispatch.Ended());
    // No handler runs once the program has ended.
    dispatch.Run([&] { after = true; });
    QVERIFY(!after);
    QCOMPARE(exits_, QList<int>{0});
  }

  // An error ends the program too, but with a critical box first and exit code 1. The message has
  // to reach the box unaltered, backslashes included.
  void dispatch_runtimeErrorShowsTheErrorBoxThenEnds() {
    CountingSettings settings;
    bnx::qt::Dispatcher dispatch(settings);
    bnx::testing::ModalAnswers player;
    dispatch.Run(
        [] { throw bnx::RuntimeError("The file C:\\game\\Data\\Data.txt cannot be written: denied"); });
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].title, QString("Error"));
    QCOMPARE(player.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(player.boxes[0].text, QString("The file C:\\game\\Data\\Data.txt cannot be written: denied"));
    QCOMPARE(exits_, QList<int>{1});
    QCOMPARE(settings.flushes, 1);
  }

  // Only an exception ends the program; after a normal return the dispatcher accepts the next
  // handler.
  void dispatch_handlerThatReturnsLeavesTheProgramRunning() {
    CountingSettings settings;
    bnx::qt::Dispatcher dispatch(settings);
    int runs = 0;
    dispatch.Run([&] { ++runs; });
    dispatch.Run([&] { ++runs; });
    QCOMPARE(runs, 2);
    QVERIFY(exits_.isEmpty());
    QVERIFY(!dispatch.Ended());
  }

 private:
  // A list and not just the last code, so that ending twice would show as two entries.
  QList<int> exits_;
};

QTEST_MAIN(BoundaryTest)
#include "boundary_test.moc"

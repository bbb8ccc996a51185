// The real installer window driven as a player would, on real temporary folders: start-up, typing the
// folder, Install and Uninstall to the end, Browse, the About window, the links and closing the window.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "core/package/credits.hpp"
#include "fake_launcher_home.hpp"
#include "modal_answers.hpp"
#include "package_fixture.hpp"
#include "scoped_variable.hpp"
#include "temp_folder.hpp"
#include "ui/qt/about_window.hpp"
#include "ui/qt/click_label.hpp"
#include "ui/qt/folder_browse.hpp"
#include "ui/qt/installer.hpp"
#include "ui/qt/qt_settings_store.hpp"
#include "url_catcher.hpp"

using bnx::testing::kGameTable;
using bnx::testing::kLedgerHeader;
using bnx::testing::ModalAnswers;
using bnx::testing::PackageFixture;
using bnx::testing::ScopedVariable;
using bnx::testing::UrlCatcher;

namespace {

// Sends a real press and release to the middle of the widget, so it works for labels as well as
// buttons, and a disabled button ignores it.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

}  // namespace

// Each test prepares the folders and the remembered path first, because Start reads them.
// ModalAnswers has to exist before anything can open a box: a modal box waits for an answer, and
// no player sits at the test.
class InstallerFlowTest : public QObject {
  Q_OBJECT

 private slots:
  // Every row gets new folders and an empty list of exit codes, so no install or ending carries
  // over to the next.
  void init() {
    exits_.clear();
    bnx::qt::SetExitHook([this](int code) { exits_ << code; });
    fixture_ = std::make_unique<PackageFixture>();
  }
  // The picker set by a Browse test refers to local variables of that test, which are gone by now,
  // so it must not stay in place for the next row.
  void cleanup() {
    bnx::qt::SetExitHook({});
    bnx::MFolderBrowse::SetPicker({});
    fixture_.reset();
  }

  // The type is compared as text. "0" is a fighter and "1" a weapon, while "0 " with its blank
  // matches neither and ends up as a background, just like "2".
  void startup_fillsTheWindowFromThePackage_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("topic");
    QTest::newRow("fighter") << "0"
                             << "Install Fighter";
    QTest::newRow("weapon") << "1"
                            << "Install Weapon";
    QTest::newRow("background") << "2"
                                << "Install Background";
    QTest::newRow("zero and a blank") << "0 "
                                      << "Install Background";
  }
  void startup_fillsTheWindowFromThePackage() {
    QFETCH(QString, type);
    QFETCH(QString, topic);
    fixture_->WriteFighter("Kim", type.toStdString());
    fixture_->WriteTable();
    fixture_->Remember(fixture_->Game());
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    auto& w = installer.Window();
    QVERIFY(w.isVisible());
    QCOMPARE(w.windowTitle(), topic);
    QCOMPARE(w.Label("lblTopic")->text(), topic);
    QCOMPARE(w.Label("lblName")->text(), QString("Kim"));
    QCOMPARE(w.Label("lblCreator")->text(), QString("By Kim Lee"));
    QCOMPARE(w.Description()->toPlainText(), QString("A quick fighter.\nSecond line."));
    // One pixel is enough to tell that the package's picture was found, decoded and put into the
    // label.
    QCOMPARE(w.Picture()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(w.PathBox()->text(), PackageFixture::Q(fixture_->Game()));
    QCOMPARE(w.Link("lblAbout")->text(), QString::fromStdString(bnx::CreditLine()));
    // The game folder has no ledger yet, so the item counts as not installed and only Install is
    // offered.
    QVERIFY(w.Button("cmdInstall")->isEnabled());
    QVERIFY(!w.Button("cmdUninstall")->isEnabled());
    QCOMPARE(w.size(), QSize(334, 400));
    // The focus arrives with the window's activation, which the window system reports later, so
    // this check waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.PathBox()));
    QVERIFY(player.boxes.empty());
    QVERIFY(exits_.isEmpty());
  }

  // A missing picture is reported but not fatal: Start still returns true and the label stays
  // empty. A picture that exists but cannot be decoded ends the program instead, as a later test
  // shows.
  void startup_missingPictureIsReportedAndTheWindowOpensWithout() {
    fixture_->WriteFighter("Kim");
    fixture_->Remember(fixture_->Game());
    std::filesystem::remove(fixture_->Files() / "pic.png");
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].text, QString("The item picture does not exist"));
    QCOMPARE(player.boxes[0].title, QString("Error"));
    QCOMPARE(player.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(installer.Window().isVisible());
    QVERIFY(installer.Window().Picture()->pixmap().isNull());
    QVERIFY(exits_.isEmpty());
  }

  // No package is written here, so there is no config.dat. The box is critical, yet the exit code
  // is 0: this is an orderly end after a message, not a run-time error with code 1.
  void startup_withoutPackageDescriptionEndsBeforeTheWindowShows() {
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(!installer.Start(PackageFixture::Q(fixture_->Program())));
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].text, QString("The configuration file 'config.dat' does not exist"));
    QCOMPARE(player.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(exits_, QList<int>{0});
    QVERIFY(!installer.Window().isVisible());
  }

  void startup_unreadablePictureIsARuntimeError() {
    fixture_->WriteFighter("Kim");
    // The file exists, so the check for a missing picture passes and the failure comes only when
    // it is decoded. That takes the run-time error path, and the box has to name the file.
    fixture_->Root().Write("program/Files/pic.png", "this is no picture");
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(!installer.Start(PackageFixture::Q(fixture_->Program())));
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].title, QString("Error"));
    QCOMPARE(player.boxes[0].icon, QMessageBox::Critical);
    QVERIFY2(player.boxes[0].text.contains("pic.png"), qPrintable(player.boxes[0].text));
    QCOMPARE(exits_, QList<int>{1});
    QVERIFY(!installer.Window().isVisible());
  }

  // Nothing is remembered beforehand, so start-up has to search. The folder it finds is stored at
  // once, without waiting for an install.
  void startup_firstRunFindsAndRemembersTheGameFolder() {
    fixture_->WriteFighter("Kim");
    const auto defaultFolder = fixture_->Root().path() / "drive_c" / "Program Files" / "Brawlnix";
    // These three subfolders are what make a folder count as the game; the tests need no game
    // program in it.
    for (const char* marker : {"data", "sprite", "bg"})
      std::filesystem::create_directories(defaultFolder / "BNX_v1.9c" / marker);
    ModalAnswers player;
    bnx::qt::Installer installer;
    // Set before Start, which does the searching. The root ends in a slash and the game lies one
    // level below it, in a folder named after its version.
    installer.CurrentSession().defaultGameRoots = {defaultFolder.string() + "/"};
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    const QString found = PackageFixture::Q(defaultFolder) + "/BNX_v1.9c";
    QCOMPARE(installer.Window().PathBox()->text(), found);
    QCOMPARE(fixture_->Remembered(), found);
  }

  void startup_firstRunFindsTheGameInALaunchersPrefix() {
    fixture_->WriteFighter("Kim");
    // A home with a Lutris game whose prefix is gone, a bottle without the game, and the game in a
    // Proton prefix of a second Steam library.
    bnx::testing::FakeLauncherHome home;
    // The two places that lead nowhere are there to be passed over: a search that stopped at the
    // first launcher, or failed on a prefix that is gone, would not reach the second library.
    home.LutrisGame("brawlnix", home.Str() + "/Games/gone");
    home.Bottle("Games");
    home.SteamLibraries(".local/share/Steam",
                        {home.Str() + "/.local/share/Steam", home.Str() + "/disk2/Steam"});
    const QString found =
        QString::fromStdString(home.InstallGame(home.SteamGame("disk2/Steam", "2358720"), "Brawlnix"));
    // The search follows these variables, so HOME points to the made-up home and the others are
    // unset; otherwise the settings of the machine running the test could lead it elsewhere. They
    // have to be in place before Start.
    ScopedVariable homeVariable("HOME", home.Str());
    ScopedVariable prefix("WINEPREFIX", std::nullopt);
    ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
    ScopedVariable data("XDG_DATA_HOME", std::nullopt);

    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    QCOMPARE(installer.Window().PathBox()->text(), found);
    QCOMPARE(fixture_->Remembered(), found);
    QVERIFY(installer.Window().Button("cmdInstall")->isEnabled());
    QVERIFY(player.boxes.empty());
  }

  // Folders whose names hold a byte that is no UTF-8 (as unzip makes of archives made on Windows):
  // the package is read, the game folder found or restored, remembered and installed into, by its
  // own bytes throughout.
  void paths_outsideUtf8KeepTheirBytesFromStartToInstall_data() {
    // The rows differ in how the path enters the program, from a folder search or from the
    // settings file. After that both go through the same checks.
    QTest::addColumn<bool>("remembered");
    QTest::newRow("found on a first run") << false;
    QTest::newRow("remembered from an earlier run") << true;
  }
  void paths_outsideUtf8KeepTheirBytesFromStartToInstall() {
    QFETCH(bool, remembered);
    fixture_->WriteFighter("Kim");
    const std::string root = fixture_->Root().str();
    const std::string program = root + "/Pack\xe9";
    // The package is written under its usual name first and renamed afterwards, because the
    // fixture writes to its own path.
    std::filesystem::rename(fixture_->Program(), program);
    const std::string gameRoot = root + "/drive_c/Program Files/Brawlnix";
    const std::string game = gameRoot + "/BNX \xe9t\xe9";
    for (const char* marker : {"data", "sprite", "bg"})
      std::filesystem::create_directories(game + "/" + marker);
    bnx::testing::WriteBytes(game + "/data/data.txt", kGameTable);
    // Stored as raw bytes with no QString in between, since decoding and encoding again could
    // already change the name the test is about.
    if (remembered) bnx::qt::QtSettingsStore().Set("bnxItemsInstaller", "bnxpath", "1", game);

    ModalAnswers player;
    bnx::qt::Installer installer;
    // In the remembered row the search is pointed at a folder that does not exist, so the game's
    // path can come only from the settings.
    installer.CurrentSession().defaultGameRoots = {remembered ? root + "/nowhere/" : gameRoot + "/"};
    QVERIFY(installer.Start(program));
    // With no box there is no boxes[0] to read, so the message is chosen by the same condition
    // that is being checked.
    QVERIFY2(player.boxes.empty(), qPrintable(player.boxes.empty() ? QString() : player.boxes[0].text));
    auto& w = installer.Window();
    QCOMPARE(w.Label("lblName")->text(), QString("Kim"));
    QCOMPARE(w.Picture()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    // Shown as Latin-1, as every text that is no UTF-8.
    QCOMPARE(w.PathBox()->text(), QString::fromLatin1(game.data(), static_cast<qsizetype>(game.size())));
    QVERIFY(w.Button("cmdInstall")->isEnabled());
    // The box shows characters, but the settings must still hold the folder's own bytes; storing
    // the shown text as UTF-8 would turn each 0xE9 into two bytes.
    QCOMPARE(bnx::qt::QtSettingsStore().Get("bnxItemsInstaller", "bnxpath", "1", ""), game);

    // The install starts from what the path box holds, so files arriving in this folder show that
    // the text was turned back into the same bytes.
    Click(w.Button("cmdInstall"));
    QTRY_COMPARE(exits_, QList<int>{0});
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].text, QString("The fighter 'Kim' was successfully installed!"));
    QCOMPARE(bnx::testing::ReadBytes(game + "/data/kim.def"), std::string("[Info]\r\nname = Kim\r\n"));
    QVERIFY(bnx::testing::ReadBytes(game + "/data/data.txt").find("3, kim.def") != std::string::npos);
    QVERIFY(std::filesystem::exists(game + "/data/InstalledItems.txt"));
  }

  // The ledger is looked up again after every change of the text. It lies in the game folder only,
  // so each shorter path offers Install, and the last letter of the full path switches to
  // Uninstall.
  void typing_switchesInstallAndUninstallAsTheLedgerSays() {
    fixture_->WriteFighter("Kim");
    fixture_->WriteTable();
    fixture_->Root().Write("game/data/InstalledItems.txt",
                           std::string(kLedgerHeader) + "<-------------->\r\nKim\r\n3, kim.def\r\n\r\n");
    ModalAnswers player;
    bnx::qt::Installer installer;
    // With no root to search and nothing remembered the box starts empty, which the loop relies on
    // when it compares the text with the first letters of the path.
    installer.CurrentSession().defaultGameRoots = {};
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    auto& w = installer.Window();
    QCOMPARE(w.PathBox()->text(), QString());
    const QString game = PackageFixture::Q(fixture_->Game());
    for (qsizetype typed = 1; typed <= game.size(); ++typed) {
      QTest::keyClick(w.PathBox(), game[typed - 1].toLatin1());
      const bool whole = typed == game.size();
      // The text is checked at each step as well, so a lost key is noticed at its own letter and
      // not as a wrong button later.
      QCOMPARE(w.PathBox()->text(), game.left(typed));
      QCOMPARE(w.Button("cmdUninstall")->isEnabled(), whole);
      // Exactly one of the two buttons is enabled at any step, never both and never neither.
      QCOMPARE(w.Button("cmdInstall")->isEnabled(), !whole);
    }
    // One letter too many names another folder, so Install comes back; removing it has to bring
    // Uninstall back without any restart.
    QTest::keyClick(w.PathBox(), 'x');
    QVERIFY(w.Button("cmdInstall")->isEnabled());
    QTest::keyClick(w.PathBox(), Qt::Key_Backspace);
    QVERIFY(w.Button("cmdUninstall")->isEnabled());
    // Clearing the box runs the check too.
    w.PathBox()->selectAll();
    // The selected text goes in a single edit, unlike the letter by letter changes above.
    QTest::keyClick(w.PathBox(), Qt::Key_Delete);
    QVERIFY(w.Button("cmdInstall")->isEnabled());
    QVERIFY(!w.Button("cmdUninstall")->isEnabled());
    QVERIFY(player.boxes.empty());
  }

  void install_copiesRecordsReportsAndEnds() {
    fixture_->WriteFighter("Kim");
    fixture_->WriteTable();
    fixture_->Remember(fixture_->Game());
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    Click(installer.Window().Button("cmdInstall"));
    // The click only starts the command, which runs on a worker. This wait keeps the event loop
    // going, so the box can be shown and answered and the end reported.
    QTRY_VERIFY(!installer.CommandRunning());

    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].text, QString("The fighter 'Kim' was successfully installed!"));
    QCOMPARE(player.boxes[0].title, QString("Install"));
    QCOMPARE(player.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(exits_, QList<int>{0});
    const auto& root = fixture_->Root();
    QCOMPARE(root.Read("game/data/kim.def"), std::string("[Info]\r\nname = Kim\r\n"));
    QCOMPARE(root.Read("game/kim/kim.sff"), std::string("sprites"));
    QCOMPARE(root.Read("game/kim/kim.snd"), std::string("sounds"));
    // The new line goes between the entries 1 and 2, inside the object part, so the table is not
    // kept in order of its numbers. The background part stays as it was, and the rewrite adds an
    // empty line at the end.
    QCOMPARE(
        root.Read("game/data/data.txt"),
        std::string("<object>\r\n1, fighters/one.def\r\n3, kim.def\r\n2, fighters/two.def\r\n<object_end>\r\n"
                    "<background>\r\n1, bg/sky.def\r\n<background_end>\r\n\r\n"));
    // A record is the separator, the item's name and the line added to the table, closed by an
    // empty line. Uninstall later finds the item by this record.
    QCOMPARE(root.Read("game/data/InstalledItems.txt"),
             std::string(kLedgerHeader) + "<-------------->\r\nKim\r\n3, kim.def\r\n\r\n");
    QCOMPARE(fixture_->Remembered(), PackageFixture::Q(fixture_->Game()));
  }

  // The folder is judged when Install is pressed. A refusal makes the command return without
  // ending the program, so there is no exit code and the player can correct the path.
  void install_intoNoGameFolderIsRefusedAndTheWindowStays() {
    fixture_->WriteFighter("Kim");
    fixture_->Remember(fixture_->Root().path() / "elsewhere");
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    Click(installer.Window().Button("cmdInstall"));
    QTRY_VERIFY(!installer.CommandRunning());
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].text, QString("This path is not valid: it is not a folder of Brawlnix."));
    QVERIFY(exits_.isEmpty());
    QVERIFY(installer.Window().isVisible());
  }

  void uninstall_removesTheEntryAndRecordReportsAndEnds() {
    fixture_->WriteFighter("Kim");
    const auto& root = fixture_->Root();
    root.Write("game/data/data.txt",
               "<object>\r\n1, fighters/one.def\r\n3, kim.def\r\n2, fighters/two.def\r\n<object_end>\r\n");
    // Ada's record comes first and has to survive: only the record with this package's name is
    // removed, together with its own line in the table.
    root.Write("game/data/InstalledItems.txt", std::string(kLedgerHeader) +
                                                   "<-------------->\r\nAda\r\n4, ada.def\r\n"
                                                   "<-------------->\r\nKim\r\n3, kim.def\r\n\r\n");
    root.Write("game/data/kim.def", "copied earlier");
    fixture_->Remember(fixture_->Game());
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    QVERIFY(installer.Window().Button("cmdUninstall")->isEnabled());
    QVERIFY(!installer.Window().Button("cmdInstall")->isEnabled());
    Click(installer.Window().Button("cmdUninstall"));
    QTRY_VERIFY(!installer.CommandRunning());

    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].text, QString("The fighter 'Kim' was successfuly Uninstalled."));
    QCOMPARE(player.boxes[0].title, QString("Uninstall"));
    QCOMPARE(player.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(exits_, QList<int>{0});
    QCOMPARE(root.Read("game/data/data.txt"),
             std::string("<object>\r\n1, fighters/one.def\r\n2, fighters/two.def\r\n<object_end>\r\n\r\n"));
    QCOMPARE(root.Read("game/data/InstalledItems.txt"),
             std::string(kLedgerHeader) + "<-------------->\r\nAda\r\n4, ada.def\r\n\r\n");
    // Only the ledger's text was written for this test and no install ran, so nothing tells that
    // the file came from the package; it has to stay.
    QCOMPARE(root.Read("game/data/kim.def"), std::string("copied earlier"));
  }

  void installThenUninstall_givesTheGameFolderBack() {
    fixture_->WriteFighter("Kim");
    fixture_->WriteTable();
    const auto& root = fixture_->Root();
    // The package brings a file of the same name, so the install has to keep this one somewhere
    // and the uninstall has to put it back.
    root.Write("game/data/kim.def", "the game's own kim");
    fixture_->Remember(fixture_->Game());
    auto tree = [&] {
      auto files = bnx::testing::SnapshotTree(fixture_->Game());
      // The lock file and the ledger stay once made; the table gains an empty line at each rewrite.
      for (const char* file : {"data/InstalledItems.lock", "data/InstalledItems.txt", "data/data.txt"}) {
        // These three are left out because they may differ after a complete round trip. Erasing a
        // name that is absent changes nothing, so the first call works before the ledger exists.
        files.erase(file);
      }
      return files;
    };
    const auto before = tree();
    ModalAnswers player;
    {
      // A finished command ends the program, and an ended dispatcher runs no further handler, so
      // the uninstall needs an installer of its own. The blocks make sure the first is gone before
      // the second starts.
      bnx::qt::Installer installer;
      QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
      Click(installer.Window().Button("cmdInstall"));
      QTRY_VERIFY(!installer.CommandRunning());
    }
    // Shows that the game's file really was replaced; without this, an install that skipped it
    // would pass the final comparison as well.
    QCOMPARE(root.Read("game/data/kim.def"), std::string("[Info]\r\nname = Kim\r\n"));
    {
      bnx::qt::Installer installer;
      QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
      // The second start learns of the install only from what the first left on disk, as it would
      // on another day.
      QVERIFY(installer.Window().Button("cmdUninstall")->isEnabled());
      Click(installer.Window().Button("cmdUninstall"));
      QTRY_VERIFY(!installer.CommandRunning());
    }
    QCOMPARE(player.boxes.size(), size_t(2));
    QCOMPARE(player.boxes[1].text, QString("The fighter 'Kim' was successfuly Uninstalled."));
    QCOMPARE(exits_, (QList<int>{0, 0}));
    QVERIFY(tree() == before);
    QCOMPARE(root.Read("game/data/kim.def"), std::string("the game's own kim"));
    // With its last record gone the ledger is kept, reduced to the header and one empty line.
    QCOMPARE(root.Read("game/data/InstalledItems.txt"), std::string(kLedgerHeader) + "\r\n");
  }

  // A folder that is no game folder is refused with a box, while a cancelled picker is silent. In
  // both cases the path box and the settings keep their old value.
  void browse_acceptsOnlyAGameFolder_data() {
    QTest::addColumn<QString>("chosen");  // relative to the test's folder; "-" for a cancelled picker
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("game folder") << "game" << true << QString();
    QTest::newRow("no game folder") << "program" << false
                                    << "This path is not valid: it is not a folder of Brawlnix.";
    QTest::newRow("cancelled") << "-" << false << QString();
  }
  void browse_acceptsOnlyAGameFolder() {
    QFETCH(QString, chosen);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    fixture_->WriteFighter("Kim");
    // The item is recorded as installed in the game folder, so the state of Uninstall tells
    // whether the ledger was looked up for the newly chosen path.
    fixture_->Root().Write("game/data/InstalledItems.txt",
                           std::string(kLedgerHeader) + "<-------------->\r\nKim\r\n3, kim.def\r\n\r\n");
    // This folder is never created, and start-up shows it all the same: a remembered path is not
    // replaced just because it is absent.
    const QString before = PackageFixture::Q(fixture_->Root().path() / "old");
    fixture_->Remember(before.toStdString());
    const QString answer =
        chosen == "-" ? QString() : PackageFixture::Q(fixture_->Root().path() / chosen.toStdString());

    QWidget* owner = nullptr;
    QString title, start;
    // Stands in for the folder dialog. What it was given is noted and compared after the click,
    // where a failed check can end the test.
    bnx::MFolderBrowse::SetPicker([&](QWidget* o, const QString& t, const QString& s) {
      owner = o, title = t, start = s;
      return answer;
    });
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    auto& w = installer.Window();
    Click(w.Button("cmdBrowse"));

    QCOMPARE(owner, static_cast<QWidget*>(&w));
    QCOMPARE(title, QString("Choose Brawlnix folder:"));
    QCOMPARE(start, QString("/"));
    QCOMPARE(w.PathBox()->text(), accepted ? answer : before);
    // An accepted folder is remembered right away, so it is kept even if the player closes the
    // window without installing.
    QCOMPARE(fixture_->Remembered(), accepted ? answer : before);
    QCOMPARE(w.Button("cmdUninstall")->isEnabled(), accepted);
    QCOMPARE(player.boxes.size(), size_t(message.isEmpty() ? 0 : 1));
    if (!message.isEmpty()) QCOMPARE(player.boxes[0].text, message);
    QVERIFY(exits_.isEmpty());
  }

  void browse_findsAFolderWhoseNameIsNoUtf8ByItsBytes() {
    fixture_->WriteFighter("Kim");
    fixture_->Remember(fixture_->Game());
    // 0xE9 would open a three-byte sequence in UTF-8, but a "t" follows the first and a slash the
    // second, so neither can be decoded.
    const std::string game = fixture_->Root().str() + "/Jeux \xe9t\xe9/BNX";
    for (const char* marker : {"data", "sprite", "bg"})
      std::filesystem::create_directories(game + "/" + marker);
    // What Qt's folder dialog answers for it: the name decoded as UTF-8, the byte become U+FFFD.
    bnx::MFolderBrowse::SetPicker([&](QWidget*, const QString&, const QString&) {
      return QFile::decodeName(QByteArray::fromStdString(game));
    });
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    Click(installer.Window().Button("cmdBrowse"));
    QVERIFY2(player.boxes.empty(), qPrintable(player.boxes.empty() ? QString() : player.boxes[0].text));
    // The picker's answer has lost both bytes, so the name cannot be rebuilt from that text; the
    // program has to match it against the folders on disk.
    QCOMPARE(installer.Window().PathBox()->text(),
             QString::fromLatin1(game.data(), static_cast<qsizetype>(game.size())));
    QCOMPARE(bnx::qt::QtSettingsStore().Get("bnxItemsInstaller", "bnxpath", "1", ""), game);
  }

  void about_opensModallyWithTheArrowOverItsLabel() {
    fixture_->WriteFighter("Kim");
    fixture_->Remember(fixture_->Game());
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    auto& w = installer.Window();
    // Outside the About window this label carries the drawn hand, known by its bitmap shape and
    // the hot spot at 5, 0.
    QWidget* aboutLabel = w.Link("lblAbout2");
    QCOMPARE(aboutLabel->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(aboutLabel->cursor().hotSpot(), QPoint(5, 0));

    // Twice: a second opening shows the same window. What the player sees is noted while the window is
    // open and checked after it has closed, so a failing check cannot leave it open.
    for (int round = 0; round < 2; ++round) {
      // Declared inside the loop, so each round starts with nothing noted and the second cannot
      // pass on what the first saw.
      QWidget* opened = nullptr;
      Qt::CursorShape pointerWhileOpen{};
      QPoint emailHotSpot, websiteHotSpot;
      QRect aboutFrame;
      // Waits for the next modal window, so it has to be set before the click that opens it. It
      // closes the window itself, or the modal window would stay open for good.
      player.Then([&](QWidget* modal) {
        opened = modal;
        pointerWhileOpen = aboutLabel->cursor().shape();
        emailHotSpot = w.About().Email()->cursor().hotSpot();
        websiteHotSpot = w.About().Website()->cursor().hotSpot();
        // Taken while the window is open. The centres may differ by two pixels in all, since
        // halving an odd width or height rounds.
        aboutFrame = modal->geometry();
        modal->close();
      });
      Click(aboutLabel);
      QTRY_VERIFY(opened != nullptr);
      QTRY_VERIFY(!w.About().isVisible());
      // Compared by address, so the second round shows that the window is kept and reused, not
      // built anew.
      QCOMPARE(opened, static_cast<QWidget*>(&w.About()));
      QCOMPARE(pointerWhileOpen, Qt::ArrowCursor);
      QCOMPARE(emailHotSpot, QPoint(5, 0));
      QCOMPARE(websiteHotSpot, QPoint(5, 0));
      // Centred over the main window.
      QVERIFY2((aboutFrame.center() - w.geometry().center()).manhattanLength() <= 2,
               qPrintable(QString("about %1,%2 %3x%4 over main %5,%6 %7x%8")
                              .arg(aboutFrame.x())
                              .arg(aboutFrame.y())
                              .arg(aboutFrame.width())
                              .arg(aboutFrame.height())
                              .arg(w.x())
                              .arg(w.y())
                              .arg(w.width())
                              .arg(w.height())));
      // The arrow is only lent while the window is open; the label has to get its hand back, hot
      // spot included, or the second round would start differently.
      QCOMPARE(aboutLabel->cursor().shape(), Qt::BitmapCursor);
      QCOMPARE(aboutLabel->cursor().hotSpot(), QPoint(5, 0));
      QCOMPARE(static_cast<QLabel*>(w.About().Control("Label1"))->text(), QString("BNX Items Installer"));
    }
    QVERIFY(exits_.isEmpty());
    QCOMPARE(player.unexpectedWindows, 0);
  }

  void links_openTheSiteAndANewMail() {
    fixture_->WriteFighter("Kim");
    fixture_->Remember(fixture_->Game());
    // Both web schemes are caught because the credit link's target comes from the core and is only
    // required to begin with "http".
    UrlCatcher catcher({"http", "https", "mailto"});
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    auto& w = installer.Window();
    Click(w.Link("lblAbout"));
    // The About window's links can be clicked only while it is open, so both clicks happen in
    // here, before it is closed.
    player.Then([&](QWidget* modal) {
      Click(w.About().Email());
      Click(w.About().Website());
      modal->close();
    });
    Click(w.Link("lblAbout2"));
    QTRY_VERIFY(!w.About().isVisible());

    const QUrl site(QString::fromStdString(bnx::CreditLinkTarget()));
    QVERIFY(site.scheme().startsWith("http"));
    // The expected addresses are built from the same core functions that supply the credits, in
    // the order of the clicks: the main window's link, the mail, then the website.
    QCOMPARE(catcher.opened, (QList<QUrl>{site, QUrl("mailto:" + QString::fromStdString(bnx::AuthorEmail())),
                                          QUrl(QString::fromStdString(bnx::WebsiteLinkTarget()))}));
    QVERIFY(player.boxes.empty());
    QVERIFY(exits_.isEmpty());
  }

  // Qt passes over disabled widgets, so one tab order gives two sequences. Not installed, Install
  // follows Browse; installed, it is skipped and Uninstall comes after the description. The last
  // entry repeats the first to show that the order closes.
  void focus_followsTheTabOrderSkippingTheDisabledButton_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("not installed") << false
                                   << QStringList{"txtPath",  "cmdBrowse", "cmdInstall", "txtDescription",
                                                  "lblAbout", "lblAbout2", "txtPath"};
    QTest::newRow("installed") << true
                               << QStringList{"txtPath",  "cmdBrowse", "txtDescription", "cmdUninstall",
                                              "lblAbout", "lblAbout2", "txtPath"};
  }
  void focus_followsTheTabOrderSkippingTheDisabledButton() {
    QFETCH(bool, installed);
    QFETCH(QStringList, order);
    fixture_->WriteFighter("Kim");
    if (installed) {
      fixture_->Root().Write("game/data/InstalledItems.txt",
                             std::string(kLedgerHeader) + "<-------------->\r\nKim\r\n3, kim.def\r\n\r\n");
    }
    fixture_->Remember(fixture_->Game());
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    // Until the window is active no widget has the focus, and asking for its name would go through
    // a null pointer.
    QVERIFY(QTest::qWaitForWindowActive(&installer.Window()));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
      // The key goes to whichever widget has the focus. The description is a text field, which by
      // default takes Tab as a character, so the step after it also shows that it lets the key
      // through.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTRY_COMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
  }

  // With no command running, closing needs no question: it is accepted at once and ends the
  // program with 0.
  void closing_endsTheProgramAndNothingRunsAfter() {
    fixture_->WriteFighter("Kim");
    fixture_->WriteTable();
    fixture_->Remember(fixture_->Game());
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    QVERIFY(installer.Window().close());
    QCOMPARE(exits_, QList<int>{0});
    QVERIFY(installer.Dispatch().Ended());
    // Pressed in code because the window is closed and cannot be clicked. The button's signal
    // still fires, and it is the ended dispatcher that keeps the install from starting.
    installer.Window().Button("cmdInstall")->click();
    QVERIFY(player.boxes.empty());
    // The untouched table and the absent ledger are the proof on disk that no command ran.
    QVERIFY(!fixture_->Root().Has("game/data/InstalledItems.txt"));
    QCOMPARE(fixture_->Root().Read("game/data/data.txt"), std::string(kGameTable));
  }

 private:
  // The codes in the order they came, so an installer that ended twice would leave two entries
  // where a test expects one.
  QList<int> exits_;
  // Held by pointer so that cleanup can drop the old folders and init can make new ones for each
  // row.
  std::unique_ptr<PackageFixture> fixture_;
};

QTEST_MAIN(InstallerFlowTest)
#include "installer_flow_test.moc"

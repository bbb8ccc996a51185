// Install and Uninstall on their worker, in the real window: the window keeps answering with its controls
// disabled, the progress window comes after its delay and ends at the total, the boxes the command asks
// for are shown on the window's thread, and closing the window asks whether to cancel.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include "modal_answers.hpp"
#include "package_fixture.hpp"
#include "platform/file_system_posix.hpp"
#include "ui/qt/installer.hpp"
#include "ui/qt/progress_window.hpp"

using bnx::testing::kGameTable;
using bnx::testing::ModalAnswers;
using bnx::testing::PackageFixture;

class CommandWorkerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    exits_.clear();
    bnx::qt::SetExitHook([this](int code) { exits_ << code; });
    fixture_ = std::make_unique<PackageFixture>();
    fixture_->WriteFighter("Kim");
    fixture_->WriteTable();
    fixture_->Remember(fixture_->Game());
  }
  void cleanup() {
    bnx::qt::SetExitHook({});
    fixture_.reset();
  }

  void install_showsItsBoxOnTheWindowsThreadAndItsProgressEndsAtTheTotal() {
    ModalAnswers player;
    bool onWindowThread = false;
    player.Then([&](QWidget* modal) {
      onWindowThread = modal->thread() == qApp->thread() && QThread::currentThread() == qApp->thread();
      player.ReadAndClose(qobject_cast<QMessageBox*>(modal));
    });
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    installer.Window().Button("cmdInstall")->click();
    QVERIFY(installer.CommandRunning());
    QTRY_VERIFY(!installer.CommandRunning());
    QVERIFY(onWindowThread);
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].text, QString("The fighter 'Kim' was successfully installed!"));
    QCOMPARE(player.boxes[0].title, QString("Install"));
    QCOMPARE(player.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(exits_, QList<int>{0});
    const bnx::qt::ProgressWindow& progress = installer.Window().Progress();
    QCOMPARE(progress.Last().filesTotal, std::uint64_t(3));
    QCOMPARE(progress.Last().filesDone, std::uint64_t(3));
    QCOMPARE(progress.Last().bytesDone, progress.Last().bytesTotal);
    QCOMPARE(progress.Text()->text(), QString("3 of 3 files, 33 bytes of 33 bytes"));
    QCOMPARE(progress.Bar()->value(), 1000);
    // A quick install never shows the window.
    QVERIFY(!progress.isVisible());
  }

  void closingWhileTheInstallWaits_asksAndACancelPutsTheFolderBack() {
    // Another installer holds the game folder: the install waits for it on its worker.
    bnx::PosixFileSystem fs;
    auto held =
        fs.TryLockFile(PackageFixture::Q(fixture_->Game() / "data" / "InstalledItems.lock").toStdString());
    QVERIFY(held);
    const auto before = bnx::testing::SnapshotTree(fixture_->Game());

    ModalAnswers player;
    QString question;
    player.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      question = box->text();
      box->button(QMessageBox::Yes)->click();
      held.reset();  // the other installer is done
    });
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    auto& w = installer.Window();
    QElapsedTimer clock;
    clock.start();
    w.Button("cmdInstall")->click();
    // The window answers while the command waits: its controls are disabled, and the progress window
    // comes after its delay.
    QVERIFY(!w.PathBox()->isEnabled());
    QVERIFY(!w.Button("cmdBrowse")->isEnabled());
    QVERIFY(!w.Button("cmdInstall")->isEnabled());
    QVERIFY(!w.Button("cmdUninstall")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(w.Progress().isVisible(), 3000);
    QVERIFY(clock.elapsed() >= 450);
    QVERIFY(installer.CommandRunning());
    QCOMPARE(w.Progress().windowTitle(), QString("Installing 'Kim'"));

    QVERIFY(!w.close());  // asks, and stays open
    QCOMPARE(question, QString("Cancel the install? The files copied so far are removed and the game folder "
                               "is left as it was."));
    QTRY_VERIFY_WITH_TIMEOUT(!installer.CommandRunning(), 8000);
    QCOMPARE(player.boxes.size(), size_t(1));
    QCOMPARE(player.boxes[0].text,
             QString("The install of 'Kim' was cancelled: the game folder is as it was before."));
    QCOMPARE(exits_, QList<int>{0});
    QVERIFY(!w.Progress().isVisible());
    auto after = bnx::testing::SnapshotTree(fixture_->Game());
    QVERIFY(after == before);
  }

  void aCommandThatReturnsGivesTheControlsBack() {
    fixture_->Remember(fixture_->Root().path() / "elsewhere");
    ModalAnswers player;
    bnx::qt::Installer installer;
    QVERIFY(installer.Start(PackageFixture::Q(fixture_->Program())));
    auto& w = installer.Window();
    w.PathBox()->setText(PackageFixture::Q(fixture_->Root().path()));
    const bool installEnabled = w.Button("cmdInstall")->isEnabled();
    w.Button("cmdInstall")->click();
    QTRY_VERIFY(!installer.CommandRunning());
    QCOMPARE(player.boxes.size(), size_t(1));
    QVERIFY(exits_.isEmpty());
    QVERIFY(w.PathBox()->isEnabled());
    QVERIFY(w.Button("cmdBrowse")->isEnabled());
    QCOMPARE(w.Button("cmdInstall")->isEnabled(), installEnabled);
    QVERIFY(!w.Button("cmdUninstall")->isEnabled());
  }

 private:
  QList<int> exits_;
  std::unique_ptr<PackageFixture> fixture_;
};

QTEST_MAIN(CommandWorkerTest)
#include "command_worker_test.moc"

#include <gtest/gtest.h>
#include <ole2.h>

#include "core/errors.hpp"
#include "installer_process.hpp"
#include "sample_pictures.hpp"
#include "temp_folder.hpp"
#include "ui/win32/dpi.hpp"
#include "ui/win32/win32_window_ops.hpp"

namespace bnx::win32 {
namespace {

using testing::TempFolder;

// The core's window operations on both windows, built in this process.
class WindowOpsTest : public ::testing::Test {
 protected:
  void SetUp() override { ::OleInitialize(nullptr); }
  void TearDown() override { ::OleUninitialize(); }

  std::string PathOf(const std::string& name) const { return temp.str() + "\\" + name; }
  int Px(int twips) const { return TwipsToPixels(twips, dpi); }

  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  int dpi = ScreenDpi();
  FormWindow main{layout::MainWindow(), instance, nullptr, dpi};
  FormWindow about{layout::AboutWindow(), instance, main.Handle(), dpi};
  HCURSOR hand = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
  Win32WindowOps ops{main, about, hand};
  TempFolder temp;
};

TEST_F(WindowOpsTest, SettingThePathRunsTheChangeOnceBeforeItReturns) {
  std::vector<std::string> seen;
  ops.SetPathChangedHandler([&] { seen.push_back(ops.Path()); });
  ops.SetPath("C:\\Games\\Brawlnix");
  ops.SetPath("C:\\Games\\Brawlnix");  // the same text again still counts
  ops.SetPath("");
  EXPECT_EQ(seen, (std::vector<std::string>{"C:\\Games\\Brawlnix", "C:\\Games\\Brawlnix", ""}));
}

TEST_F(WindowOpsTest, TextsGoToTheirControlsAsTheCoresBytes) {
  const std::string name = "Zed \xE9\xE0";  // bytes of the system code page, passed through unchanged
  ops.SetCaption("Install Weapon");
  ops.SetTopic("Install Weapon");
  ops.SetName(name);
  ops.SetCreator("By Someone");
  ops.SetDescription("one\r\ntwo");
  ops.SetCreditCaption("credit");
  EXPECT_EQ(testing::TextOf(main.Handle()), "Install Weapon");
  EXPECT_EQ(main.Text("lblTopic"), "Install Weapon");
  EXPECT_EQ(main.Text("lblName"), name);
  EXPECT_EQ(ops.Name(), name);
  EXPECT_EQ(main.Text("lblCreator"), "By Someone");
  EXPECT_EQ(main.Text("txtDescription"), "one\r\ntwo");
  EXPECT_EQ(main.Text("lblAbout"), "credit");
}

TEST_F(WindowOpsTest, CommandsAndPointersFollowTheCore) {
  ops.EnableCommands(false, true);
  EXPECT_FALSE(::IsWindowEnabled(main.Control("cmdInstall")));
  EXPECT_TRUE(::IsWindowEnabled(main.Control("cmdUninstall")));
  ops.EnableCommands(true, false);
  EXPECT_TRUE(::IsWindowEnabled(main.Control("cmdInstall")));
  EXPECT_FALSE(::IsWindowEnabled(main.Control("cmdUninstall")));

  const struct {
    LinkLabel label;
    FormWindow& form;
    const char* name;
  } links[] = {{LinkLabel::kCredit, main, "lblAbout"},
               {LinkLabel::kAbout, main, "lblAbout2"},
               {LinkLabel::kEmail, about, "lblEmail"},
               {LinkLabel::kWebsite, about, "lblWebsite"}};
  for (const auto& link : links) {
    EXPECT_EQ(link.form.PointerOf(link.name), Pointer::kDefault) << link.name;
    ops.SetLinkCursor(link.label);
    EXPECT_EQ(link.form.PointerOf(link.name), Pointer::kCustom) << link.name;
  }
  ops.SetAboutPointer(Pointer::kDefault);
  EXPECT_EQ(main.PointerOf("lblAbout2"), Pointer::kDefault);
  EXPECT_EQ(main.PointerOf("lblAbout"), Pointer::kCustom);
}

TEST_F(WindowOpsTest, TheOuterSizeGivesTheLayoutsClientAreaWhateverTheFrame) {
  ops.SetOuterSize(5100, 6480);
  RECT client;
  ::GetClientRect(main.Handle(), &client);
  EXPECT_EQ(client.right, Px(5010));
  EXPECT_EQ(client.bottom, Px(6000));
  ops.SetCreditGeometry(15, 5775, 4800, 240);
  RECT box;
  ::GetWindowRect(main.Control("lblAbout"), &box);
  ::MapWindowPoints(nullptr, main.Handle(), reinterpret_cast<POINT*>(&box), 2);
  EXPECT_EQ(box.left, Px(15));
  EXPECT_EQ(box.top, Px(5775));
  EXPECT_EQ(box.right - box.left, Px(4800));
  EXPECT_EQ(box.bottom - box.top, Px(240));
  EXPECT_EQ(ops.Handle(), reinterpret_cast<std::uintptr_t>(main.Handle()));
}

TEST_F(WindowOpsTest, PicturesOfEachFormatFillTheirBoxStretched) {
  const struct {
    const char* file;
    const std::string& bytes;
    COLORREF colour;
  } pictures[] = {{"green.bmp", testing::kGreenBitmap, RGB(0, 255, 0)},
                  {"red.jpg", testing::kRedJpeg, RGB(255, 0, 0)},
                  {"blue.gif", testing::kBlueGif, RGB(0, 0, 255)},
                  {"yellow.png", testing::kYellowPng, RGB(255, 255, 0)},
                  // Kept in proportion it would leave the top and the bottom of the box empty.
                  {"wide.gif", testing::kWideMagentaGif, RGB(255, 0, 255)}};
  main.Show();
  const auto& box = layout::MainWindow().Find("imgPicture");
  for (const auto& picture : pictures) {
    temp.Write(picture.file, picture.bytes);
    ops.SetPicture(PathOf(picture.file));
    ::UpdateWindow(main.Handle());
    HDC dc = ::GetDC(main.Handle());
    // Corners and middle of the box: the few pixels of the picture cover all of it.
    for (auto [x, y] : {std::pair{box.left + 30, box.top + 30},
                        std::pair{box.left + box.width / 2, box.top + box.height / 2},
                        std::pair{box.left + box.width - 30, box.top + box.height - 30}}) {
      const COLORREF seen = ::GetPixel(dc, Px(x), Px(y));
      // JPEG is lossy: near the colour, not at it.
      EXPECT_NEAR(GetRValue(seen), GetRValue(picture.colour), 8) << picture.file;
      EXPECT_NEAR(GetGValue(seen), GetGValue(picture.colour), 8) << picture.file;
      EXPECT_NEAR(GetBValue(seen), GetBValue(picture.colour), 8) << picture.file;
    }
    ::ReleaseDC(main.Handle(), dc);
  }
}

TEST_F(WindowOpsTest, AFileThatIsNoPictureRaisesARunTimeErrorNamingIt) {
  temp.Write("broken.jpg", "not a picture at all");
  for (const std::string& file : {PathOf("broken.jpg"), PathOf("missing.bmp")}) {
    try {
      ops.SetPicture(file);
      ADD_FAILURE() << "loaded " << file;
    } catch (const RuntimeError& error) {
      EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
    }
  }
}

TEST_F(WindowOpsTest, DoEventsRunsWhatIsWaitingAndReturns) {
  std::vector<std::string> clicks;
  main.onClick = [&](const std::string& control) { clicks.push_back(control); };
  ::PostMessageA(main.Control("cmdBrowse"), BM_CLICK, 0, 0);
  ops.DoEvents();
  EXPECT_EQ(clicks, std::vector<std::string>{"cmdBrowse"});
}

TEST_F(WindowOpsTest, EndProgramRaisesTheEndForTheDispatcher) {
  EXPECT_THROW(ops.EndProgram(), ProgramEnded);
}

}  // namespace
}  // namespace bnx::win32

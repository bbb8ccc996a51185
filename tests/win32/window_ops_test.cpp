/*
 * Exercises the window operations on real windows made in the test process. The fixture builds the
 * main and the about window and puts one Win32WindowOps over both; a test calls an operation and
 * then reads the result back from the controls, the client area or the painted pixels. No message
 * loop runs, so tests that look at pixels show the window and force a paint first. WritePng and
 * PngHeadOfSize make the large pictures, the first as whole files, the second as a header that
 * only claims its size.
 */
#include <gtest/gtest.h>
#include <ole2.h>
// GDI+'s headers use min and max as Windows' own headers define them.
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <cstdint>
#include <utility>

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
  // Layout measures are in twips, 1440 to the inch: at 96 dpi, 15 twips make one pixel.
  int Px(int twips) const { return TwipsToPixels(twips, dpi); }

  // The order of these members matters, as they are initialised from top to bottom: the windows
  // need instance and dpi, about needs main's handle, and ops needs both windows and the cursor.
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
  // The handler reads the path back while it runs, so the list shows that the new text is already
  // in place at that moment. No messages are pumped before the check, so a change that was merely
  // posted would be absent.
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
  // The caption and the topic get the same text but live in different places: the window's title
  // and a label.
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
  // The second call swaps both flags, so crossed or stuck buttons would fail in one of the two
  // rounds.
  ops.EnableCommands(true, false);
  EXPECT_TRUE(::IsWindowEnabled(main.Control("cmdInstall")));
  EXPECT_FALSE(::IsWindowEnabled(main.Control("cmdUninstall")));

  // The first two labels sit on the main window and the other two on the about window, so the
  // table also tests that the operation picks the right form.
  const struct {
    LinkLabel label;
    FormWindow& form;
    const char* name;
  } links[] = {{LinkLabel::kCredit, main, "lblAbout"},
               {LinkLabel::kAbout, main, "lblAbout2"},
               {LinkLabel::kEmail, about, "lblEmail"},
               {LinkLabel::kWebsite, about, "lblWebsite"}};
  for (const auto& link : links) {
    // Checked just before the call, so that a link changed by an earlier round would be noticed.
    EXPECT_EQ(link.form.PointerOf(link.name), Pointer::kDefault) << link.name;
    ops.SetLinkCursor(link.label);
    EXPECT_EQ(link.form.PointerOf(link.name), Pointer::kCustom) << link.name;
  }
  ops.SetAboutPointer(Pointer::kDefault);
  EXPECT_EQ(main.PointerOf("lblAbout2"), Pointer::kDefault);
  // The credit label keeps its link pointer when the other label on the same window goes back to
  // default.
  EXPECT_EQ(main.PointerOf("lblAbout"), Pointer::kCustom);
}

TEST_F(WindowOpsTest, TheOuterSizeGivesTheLayoutsClientAreaWhateverTheFrame) {
  // The outer size allows 90 twips of width and 480 of height for the frame: 5100 - 5010 and 6480
  // - 6000. The real frame depends on the Windows settings, so it is the client area that has to
  // come out exactly.
  ops.SetOuterSize(5100, 6480);
  RECT client;
  ::GetClientRect(main.Handle(), &client);
  EXPECT_EQ(client.right, Px(5010));
  EXPECT_EQ(client.bottom, Px(6000));
  ops.SetCreditGeometry(15, 5775, 4800, 240);
  // GetWindowRect answers in screen coordinates; the rectangle is mapped as two points to the
  // client area, where the layout's positions count.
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
  // Pixels can be read back only from a window that is visible.
  main.Show();
  const auto& box = layout::MainWindow().Find("imgPicture");
  for (const auto& picture : pictures) {
    temp.Write(picture.file, picture.bytes);
    // The UpdateWindow that follows paints at once, as no message loop would deliver the paint
    // before the pixels are read.
    ops.SetPicture(PathOf(picture.file));
    ::UpdateWindow(main.Handle());
    HDC dc = ::GetDC(main.Handle());
    // Corners and middle of the box: the few pixels of the picture cover all of it.
    for (auto [x, y] : {std::pair{box.left + 30, box.top + 30},
                        std::pair{box.left + box.width / 2, box.top + box.height / 2},
                        std::pair{box.left + box.width - 30, box.top + box.height - 30}}) {
      // The points were chosen in twips, 30 in from the corners, which is 2 pixels at 96 dpi, and
      // are converted only here.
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
  // One file exists but holds no picture, the other does not exist; both must end in the same kind
  // of error.
  for (const std::string& file : {PathOf("broken.jpg"), PathOf("missing.bmp")}) {
    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
    // hold the full path.
    try {
      ops.SetPicture(file);
      ADD_FAILURE() << "loaded " << file;
    } catch (const RuntimeError& error) {
      EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
    }
  }
}

// The start-up's picture waits for the window's first paint: until then the frame stays empty and a
// broken file raises nothing; the load that follows shows it, or raises what SetPicture would have.
TEST_F(WindowOpsTest, ADeferredPictureIsLoadedOnlyWhenAskedForAndLaterOnesAtOnce) {
  const auto& box = layout::MainWindow().Find("imgPicture");
  // Paints what is pending and returns the colour in the middle of the picture's box.
  const auto middle = [&] {
    ::UpdateWindow(main.Handle());
    HDC dc = ::GetDC(main.Handle());
    const COLORREF seen = ::GetPixel(dc, Px(box.left + box.width / 2), Px(box.top + box.height / 2));
    ::ReleaseDC(main.Handle(), dc);
    return seen;
  };
  temp.Write("green.bmp", testing::kGreenBitmap);
  temp.Write("red.jpg", testing::kRedJpeg);
  temp.Write("broken.jpg", "not a picture at all");
  main.Show();
  // From here SetPicture only keeps the path, until LoadDeferredPicture uses it.
  ops.DeferPicture();
  ops.SetPicture(PathOf("green.bmp"));
  EXPECT_NE(middle(), RGB(0, 255, 0)) << "loaded before it was asked for";
  ops.LoadDeferredPicture();
  EXPECT_EQ(middle(), RGB(0, 255, 0));
  ops.LoadDeferredPicture();  // nothing kept: the picture stays
  EXPECT_EQ(middle(), RGB(0, 255, 0));
  // The load above ended the deferral, so the broken file raises inside SetPicture itself.
  EXPECT_THROW(ops.SetPicture(PathOf("broken.jpg")), RuntimeError) << "a later picture was kept too";

  ops.DeferPicture();
  // This good picture is replaced by the broken one before the load, so the load must raise the
  // error and name the second file.
  ops.SetPicture(PathOf("red.jpg"));
  ops.SetPicture(PathOf("broken.jpg"));  // the last one counts, as it would have at once
  try {
    ops.LoadDeferredPicture();
    ADD_FAILURE() << "the broken picture loaded";
  } catch (const RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find(PathOf("broken.jpg")), std::string::npos) << error.what();
  }
}

// A PNG of one colour written by GDI+, as a drawing program writes a large picture.
void WritePng(const std::string& file, int width, int height, Gdiplus::ARGB colour) {
  using namespace Gdiplus::DllExports;
  // GDI+ is started for this function alone; the bitmap has to be disposed of before the shutdown
  // at the end.
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  // A fatal assertion leaves only this function; the calling test goes on.
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  Gdiplus::GpBitmap* bitmap = nullptr;
  // With a stride of 0 and no buffer GDI+ allocates the pixels itself: 8000 x 8000 at 24 bits
  // takes 192 MB.
  ASSERT_EQ(GdipCreateBitmapFromScan0(width, height, 0, PixelFormat24bppRGB, nullptr, &bitmap), Gdiplus::Ok);
  Gdiplus::GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &graphics), Gdiplus::Ok);
  GdipGraphicsClear(graphics, colour);
  GdipDeleteGraphics(graphics);
  // The PNG encoder's class id.
  const CLSID png{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
  // Widens byte by byte, which gives the same path only as long as it is ASCII.
  const std::wstring name(file.begin(), file.end());
  EXPECT_EQ(GdipSaveImageToFile(bitmap, name.c_str(), &png, nullptr), Gdiplus::Ok);
  GdipDisposeImage(bitmap);
  Gdiplus::GdiplusShutdown(token);
}

// The sample PNG with its header saying `width` x `height`: a reader knows the size, not the picture.
std::string PngHeadOfSize(std::uint32_t width, std::uint32_t height) {
  // Works on a copy, so the shared sample stays as it is for the other tests.
  std::string png = testing::kYellowPng;
  auto put32 = [&png](std::size_t at, std::uint32_t value) {
    // PNG stores numbers with the highest byte first: 8001 is written as 00 00 1F 41.
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(value >> (24 - 8 * i));
  };
  // The width follows 8 bytes of signature, 4 of chunk length and 4 of chunk type; the height
  // comes 4 bytes later.
  put32(16, width);
  put32(20, height);
  std::uint32_t crc = 0xFFFFFFFFu;  // over the chunk's type and data
  // Bytes 12 to 28 are the 4 of the type and the 13 of the header's data; the checksum itself
  // starts at 29. It must match the new size, or a reader could reject the file as damaged instead
  // of reporting how large it is.
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= static_cast<unsigned char>(png[i]);
    // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  put32(29, ~crc);
  return png;
}

TEST_F(WindowOpsTest, LargePicturesAreKeptOnlyScaledToTheirBox) {
  main.Show();
  const auto& layoutBox = layout::MainWindow().Find("imgPicture");
  RECT box;
  ::GetClientRect(main.Control("imgPicture"), &box);
  // 8000 x 8000 lies exactly on the limit and must still load. 8000 x 30 is far from the box's
  // shape, so a picture kept in proportion would miss the expected height.
  for (const auto& [width, height] : {std::pair{6000, 6000}, std::pair{8000, 8000}, std::pair{8000, 30}}) {
    const std::string file = PathOf("big" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    WritePng(file, width, height, 0xFF0000FF);  // blue
    // Loaded directly as well, because the size of the picture kept in memory cannot be seen
    // through the window operations.
    const auto picture = Picture::Load(file, box.right, box.bottom);
    EXPECT_EQ(picture->Width(), box.right) << width << " x " << height;
    EXPECT_EQ(picture->Height(), box.bottom) << width << " x " << height;
    ops.SetPicture(file);
    ::UpdateWindow(main.Handle());
    HDC dc = ::GetDC(main.Handle());
    for (auto [x, y] :
         {std::pair{layoutBox.left + 30, layoutBox.top + 30},
          std::pair{layoutBox.left + layoutBox.width / 2, layoutBox.top + layoutBox.height / 2}}) {
      const COLORREF seen = ::GetPixel(dc, Px(x), Px(y));
      // Compared exactly, unlike the JPEG above: PNG is lossless and scaling a single colour
      // leaves it unchanged.
      EXPECT_EQ(seen, RGB(0, 0, 255)) << width << " x " << height;
    }
    ::ReleaseDC(main.Handle(), dc);
  }
}

TEST_F(WindowOpsTest, PicturesLargerThanTheLimitAreRefusedNamingIt) {
  // The first two are one pixel over the limit on one side only, so width and height are each
  // tested alone.
  for (const auto& [width, height] :
       {std::pair{8001u, 2u}, std::pair{2u, 8001u}, std::pair{16000u, 16000u}}) {
    const std::string file = PathOf("huge.png");
    // The file has no pixels to match its claimed size, so the refusal has to come from the
    // header's numbers.
    temp.Write("huge.png", PngHeadOfSize(width, height));
    try {
      ops.SetPicture(file);
      ADD_FAILURE() << "loaded " << width << " x " << height;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(std::string(error.what()), "The picture " + file + " cannot be loaded: it is " +
                                               std::to_string(width) + " x " + std::to_string(height) +
                                               " pixels; pictures up to 8000 x 8000 pixels are shown.");
    }
  }
}

TEST_F(WindowOpsTest, DoEventsRunsWhatIsWaitingAndReturns) {
  std::vector<std::string> clicks;
  // The click is posted, not sent, so it waits in the queue and the list stays empty until
  // DoEvents runs it. DoEvents must also return once the queue is empty, or the test would hang.
  main.onClick = [&](const std::string& control) { clicks.push_back(control); };
  ::PostMessageA(main.Control("cmdBrowse"), BM_CLICK, 0, 0);
  ops.DoEvents();
  EXPECT_EQ(clicks, std::vector<std::string>{"cmdBrowse"});
}

TEST_F(WindowOpsTest, EndProgramRaisesTheEndForTheDispatcher) {
  // The end arrives as an exception and not as an exit of the process, so the caller's stack
  // unwinds normally.
  EXPECT_THROW(ops.EndProgram(), ProgramEnded);
}

}  // namespace
}  // namespace bnx::win32

// CF_TEXT through the CLIPBOARD selection between two programs.
#include "backend/clipboard.h"
#include "x11_fixture.h"

namespace zt::test {
namespace {

class ClipboardTest : public X11Fixture {
 protected:
  // Runs the peer's clipget while this program answers from its loop.
  std::string PeerReads() {
    Child reader({BinaryDir() + "/station_peer", "clipget"});
    std::string line;
    PumpUntil([&] {
      if (line.empty()) line = reader.ReadLine(0);
      return !line.empty();
    });
    return line;
  }
};

TEST_F(ClipboardTest, AnotherProgramReadsOurTextWithItsLineEnds) {
  Clipboard* clipboard = CurrentClipboard();
  ASSERT_NE(clipboard, nullptr);
  ASSERT_TRUE(
      clipboard->SetText("first\r\nGr\xFC\xDF"
                         "e"));
  std::string text;
  ASSERT_TRUE(clipboard->GetText(text));
  EXPECT_EQ(text,
            "first\r\nGr\xFC\xDF"
            "e");
  // The reader shows CR as | and LF as /; it turns UTF-8 back to Latin-1.
  EXPECT_EQ(PeerReads(),
            "clip first|/Gr\xFC\xDF"
            "e");
  clipboard->Clear();
  EXPECT_FALSE(clipboard->GetText(text));
}

TEST_F(ClipboardTest, WeReadAnotherProgramsText) {
  std::unique_ptr<Child> owner;
  ASSERT_NE(StartPeer(owner, {"clipset", "one\ntwo"}), 0u);
  std::string text;
  ASSERT_TRUE(CurrentClipboard()->GetText(text));
  EXPECT_EQ(text, "one\r\ntwo");
  // Taking it over makes the other program let go.
  ASSERT_TRUE(CurrentClipboard()->SetText("mine"));
  EXPECT_EQ(PeerReads(), "clip mine");
}

}  // namespace
}  // namespace zt::test

#include "platform/window/classlib/rich_edit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/window/rtf.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "standard/exceptions.h"
#include "support/scratch_folder.h"
#include "window_test_support.h"

namespace {

// A caller's memory behind one stream, handed over in pieces of at most `piece` bytes.
struct Memory {
  std::string bytes;
  std::size_t at = 0;
  LONG piece = 1 << 20;
  int calls = 0;
};

DWORD ReadMemory(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* pcb) {
  auto* m = reinterpret_cast<Memory*>(cookie);
  ++m->calls;
  const std::size_t n = std::min({static_cast<std::size_t>(cb), static_cast<std::size_t>(m->piece), m->bytes.size() - m->at});
  std::copy_n(m->bytes.data() + m->at, n, buffer);
  m->at += n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

DWORD WriteMemory(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* pcb) {
  auto* m = reinterpret_cast<Memory*>(cookie);
  ++m->calls;
  m->bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(cb));
  *pcb = cb;
  return 0;
}

DWORD FailingStream(std::uintptr_t, BYTE*, LONG, LONG* pcb) {
  *pcb = 0;
  return 7;
}

class RichEditFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    frame_.Attr.Style = WS_POPUP | WS_VISIBLE;
    frame_.Attr.W = 320;
    frame_.Attr.H = 200;
    edit_ = new TRichEdit(&frame_, 9999, "", 0, 0, 320, 200);
    ASSERT_TRUE(frame_.Create());
  }
  void TearDown() override {
    frame_.Destroy();
    delete edit_;
    driver_.RunUntilIdle();
  }
  std::string Out(unsigned format) {
    Memory m;
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<std::uintptr_t>(&m);
    stream.pfnCallback = WriteMemory;
    edit_->StreamOut(format, stream);
    return m.bytes;
  }
  void In(unsigned format, const std::string& bytes, LONG piece = 1 << 20) {
    Memory m{bytes, 0, piece};
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<std::uintptr_t>(&m);
    stream.pfnCallback = ReadMemory;
    edit_->StreamIn(format, stream);
  }

  WindowDriver driver_;
  TWindow frame_{nullptr, "frame"};
  TRichEdit* edit_ = nullptr;
};

}  // namespace

TEST_F(RichEditFixture, ContentStreamsInAndOutWholeInSmallPieces) {
  RichDocument document;
  for (int i = 0; i < 400; ++i) {
    RichParagraph p;
    p.format.alignment = static_cast<WORD>(1 + i % 3);
    RichCharFormat f;
    f.bold = i % 2 == 0;
    f.colour = i % 5 == 0 ? RGB(200, 0, 0) : 0;
    p.Add("Paragraph " + std::to_string(i) + " \xE9t\xE9", f);
    document.paragraphs.push_back(p);
  }
  document.paragraphs.erase(document.paragraphs.begin());
  const std::string rtf = WriteRtf(document);
  ASSERT_GT(rtf.size(), 3 * 4096u);
  In(SF_RTF, rtf + std::string(1, '\0'), 1000);  // the terminating zero streams in too
  EXPECT_FALSE(edit_->IsModified());
  const std::string out = Out(SF_RTF);
  EXPECT_EQ(ReadRtf(out), document);
  EXPECT_EQ(Out(SF_TEXT), PlainText(document));
  EXPECT_EQ(edit_->GetWindowText().substr(0, 24), "Paragraph 0 \xE9t\xE9\r\nParagra");

  // A failing call-back or text that is no RTF is an error the caller hears of; the content stays.
  EDITSTREAM failing;
  failing.pfnCallback = FailingStream;
  EXPECT_THROW(edit_->StreamIn(SF_RTF, failing), Xmsg);
  EXPECT_THROW(In(SF_RTF, "not rtf at all"), Xmsg);
  EXPECT_EQ(Out(SF_TEXT), PlainText(document));
  // Plain text in; an empty stream empties the control.
  In(SF_TEXT, "one\r\ntwo");
  EXPECT_EQ(Out(SF_TEXT), "one\r\ntwo");
  edit_->Clear();
  EXPECT_EQ(Out(SF_TEXT), "");
}

TEST_F(RichEditFixture, FormatsOfTheSelectionAndTypedText) {
  edit_->SetFocus();
  driver_.Type("Bold words");
  driver_.Key(VK_RETURN);
  driver_.Type("next");
  EXPECT_TRUE(edit_->IsModified());
  EXPECT_EQ(edit_->GetWindowText(), "Bold words\r\nnext");
  edit_->SetSelection(CHARRANGE{0, 4});
  EXPECT_FALSE(edit_->HasCharAttribute(CFM_BOLD, CFE_BOLD));
  edit_->ToggleCharAttribute(CFM_BOLD, CFE_BOLD);
  EXPECT_TRUE(edit_->HasCharAttribute(CFM_BOLD, CFE_BOLD));
  edit_->SetSelection(CHARRANGE{2, 8});  // partly bold: the mask says it is not the same throughout
  TCharFormat mixed;
  EXPECT_EQ(edit_->GetCharFormat(mixed) & CFM_BOLD, 0u);
  EXPECT_FALSE(edit_->HasCharAttribute(CFM_BOLD, CFE_BOLD));

  // Paragraph formats apply to the paragraphs the selection touches.
  edit_->SetSelection(CHARRANGE{12, 12});
  TParaFormat centre(PFM_ALIGNMENT | PFM_NUMBERING);
  centre.wAlignment = PFA_CENTER;
  centre.wNumbering = PFN_BULLET;
  edit_->SetParaFormat(centre);
  TParaFormat first, second;
  edit_->SetSelection(CHARRANGE{0, 0});
  edit_->GetParaFormat(first);
  edit_->SetSelection(CHARRANGE{13, 13});
  edit_->GetParaFormat(second);
  EXPECT_EQ(first.wAlignment, PFA_LEFT);
  EXPECT_EQ(second.wAlignment, PFA_CENTER);
  EXPECT_EQ(second.wNumbering, PFN_BULLET);

  const RichDocument written = ReadRtf(Out(SF_RTF));
  ASSERT_EQ(written.paragraphs.size(), 2u);
  EXPECT_TRUE(written.paragraphs[0].runs[0].format.bold);
  EXPECT_EQ(written.paragraphs[0].runs[0].text, "Bold");
  EXPECT_EQ(written.paragraphs[1].format.alignment, PFA_CENTER);

  // Backspace at the second paragraph's start joins the two.
  edit_->SetSelection(CHARRANGE{11, 11});
  driver_.Key(VK_BACK);
  EXPECT_EQ(edit_->GetWindowText(), "Bold wordsnext");
  driver_.RunUntilIdle();
  const Surface shot = driver_.Capture(*edit_);
  int ink = 0;
  for (std::uint32_t p : shot.pixels) ink += p != shot.pixels.front();
  EXPECT_GT(ink, 50);
}

TEST_F(RichEditFixture, FilesAreReadAndWrittenAsRtf) {
  testing_support::ScratchFolder folder;
  const std::string file = std::string((folder / "notes.rtf").c_str());
  EXPECT_FALSE(edit_->Read(file.c_str()));  // no such file yet
  In(SF_RTF, "{\\rtf1 {\\b Plan}\\par next}");
  EXPECT_TRUE(edit_->Write(file.c_str()));
  EXPECT_EQ(edit_->GetFileName(), file);
  edit_->Clear();
  edit_->Open();
  EXPECT_EQ(edit_->GetWindowText(), "Plan\r\nnext");
  std::ofstream(file) << "no rtf";
  EXPECT_FALSE(edit_->Read());
  EXPECT_EQ(edit_->GetWindowText(), "Plan\r\nnext");
}

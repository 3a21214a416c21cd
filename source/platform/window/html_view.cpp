#include "platform/window/html_view.h"

#include <litehtml/litehtml.h>
#include <litehtml/el_body.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/window/clipboard.h"
#include "platform/window/common_controls.h"
#include "platform/window/control_support.h"
#include "platform/window/gdi.h"
#include "platform/window/window_internal.h"
#include "platform/window/window_system.h"

namespace {

// The defaults of the elements the pages use (the HTML rendering rules, reduced to them).
constexpr const char* kHtmlDefaults = R"css(
html, address, blockquote, body, center, div, form, p, pre, ul, ol, dl, dd, dt, h1, h2, h3, h4, h5, h6, hr {
  display: block; }
head, style, script, title, link, meta, base { display: none; }
body { margin: 8px; }
p, ul, ol, dl, blockquote, pre { margin-top: 1em; margin-bottom: 1em; }
center { text-align: center; }
blockquote { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin-top: .67em; margin-bottom: .67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: .75em; margin-bottom: .75em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: .83em; margin-bottom: .83em; font-weight: bold; }
h4 { margin-top: 1.12em; margin-bottom: 1.12em; font-weight: bold; }
h5 { font-size: .83em; margin-top: 1.5em; margin-bottom: 1.5em; font-weight: bold; }
h6 { font-size: .75em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
hr { border-style: inset; border-width: 1px; margin-top: .5em; margin-bottom: .5em; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
img { display: inline-block; }
a { color: #0000ff; text-decoration: underline; }
table[border] { border: 1px outset #808080; }
table[border] td, table[border] th { border: 1px inset #808080; }
table[border="0"], table[border="0"] td, table[border="0"] th { border-style: none; }
)css";

litehtml::context& HtmlContext() {
  static litehtml::context context;
  static std::once_flag once;
  std::call_once(once, [] { context.load_master_stylesheet(kHtmlDefaults); });
  return context;
}

COLORREF ColourOf(const litehtml::web_color& colour) { return RGB(colour.red, colour.green, colour.blue); }

constexpr int kDefaultFontSize = 13;  // CSS pixels (10 points)

// The page body with the older colour and picture attributes the report pages use.
class PageBody final : public litehtml::el_body {
 public:
  using el_body::el_body;
  void parse_attributes() override {
    if (const char* colour = get_attr("bgcolor")) m_style.add_property("background-color", colour, nullptr, false, this);
    if (const char* picture = get_attr("background")) {
      const std::string url = std::string("url(") + picture + ")";
      m_style.add_property("background-image", url.c_str(), nullptr, false, this);
    }
    el_body::parse_attributes();
  }
};

}  // namespace

// ---- the layout and its drawing

struct HtmlLayout::Impl final : litehtml::document_container {
  struct Font {
    LOGFONT font;
    HFONT layout = nullptr;  // at the layout's size (CSS pixels)
    HFONT drawn = nullptr;   // at `drawnScale`
    double drawnScale = 0;
  };

  QHTM_IMAGE_CALLBACK callback = nullptr;
  LPARAM value = 0;
  std::string html;  // as given (8-bit)
  litehtml::document::ptr document;
  std::map<std::string, CQHTMImageABC*> images;  // by name; null: the callback had none
  std::vector<std::unique_ptr<Font>> fonts;
  HDC measure = nullptr;
  int width = 0;
  // While drawing.
  HDC dc = nullptr;
  POINT origin{0, 0};
  double scale = 1;
  int drawnHeight = 0;  // of the part being drawn (CSS pixels)

  Impl() : measure(CreateCompatibleDC(nullptr)) {}
  ~Impl() {
    Drop();
    DeleteDC(measure);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Drop() {
    document.reset();
    for (auto& [name, image] : images)
      if (image) image->Destroy();
    images.clear();
    for (auto& font : fonts) {
      DeleteObject(font->layout);
      if (font->drawn) DeleteObject(font->drawn);
    }
    fonts.clear();
  }

  LONG X(int x) const { return origin.x + std::lround(x * scale); }
  LONG Y(int y) const { return origin.y + std::lround(y * scale); }
  RECT Device(const litehtml::position& at) const {
    RECT r{X(at.left()), Y(at.top()), X(at.right()), Y(at.bottom())};
    // A line of one CSS pixel stays visible at any scale.
    if (at.width > 0 && r.right == r.left) ++r.right;
    if (at.height > 0 && r.bottom == r.top) ++r.bottom;
    return r;
  }
  void Fill(const litehtml::position& at, COLORREF colour) {
    const RECT r = Device(at);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  HFONT DrawnFont(Font& font) {
    if (scale == 1) return font.layout;
    if (font.drawn == nullptr || font.drawnScale != scale) {
      if (font.drawn) DeleteObject(font.drawn);
      LOGFONT scaled = font.font;
      scaled.lfHeight = -std::max<LONG>(1, std::lround(-font.font.lfHeight * scale));
      font.drawn = CreateFontIndirect(scaled);
      font.drawnScale = scale;
    }
    return font.drawn;
  }
  CQHTMImageABC* Image(const char* name) {
    if (name == nullptr || *name == '\0') return nullptr;
    const std::string ansi = window_internal::AnsiFromUtf8(name);
    auto found = images.find(ansi);
    if (found != images.end()) return found->second;
    CQHTMImageABC* image = callback ? callback(ansi.c_str(), value) : nullptr;
    images.emplace(ansi, image);
    return image;
  }

  // ---- document_container
  litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* metrics) override {
    auto font = std::make_unique<Font>();
    // The first face of the list, without quotes.
    std::string face = faceName ? faceName : "";
    face = face.substr(0, face.find(','));
    face.erase(std::remove_if(face.begin(), face.end(), [](char c) { return c == '"' || c == '\''; }), face.end());
    const auto first = face.find_first_not_of(' ');
    face = first == std::string::npos ? std::string() : face.substr(first, face.find_last_not_of(' ') - first + 1);
    if (face.empty() || face == "sans-serif") face = "Arial";
    if (face == "serif") face = "Times New Roman";
    if (face == "monospace") face = "Courier New";
    face = window_internal::AnsiFromUtf8(face);
    std::strncpy(font->font.lfFaceName, face.c_str(), sizeof font->font.lfFaceName - 1);
    font->font.lfHeight = -std::max(1, size);
    font->font.lfWeight = weight;
    font->font.lfItalic = italic == litehtml::fontStyleItalic;
    font->font.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
    font->font.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
    font->layout = CreateFontIndirect(font->font);
    if (metrics) {
      TEXTMETRIC tm;
      HFONT before = SelectObject(measure, font->layout);
      GetTextMetrics(measure, &tm);
      SIZE x{0, 0};
      GetTextExtentPoint32(measure, "x", 1, &x);
      SelectObject(measure, before);
      metrics->height = tm.tmHeight;
      metrics->ascent = tm.tmAscent;
      metrics->descent = tm.tmDescent;
      metrics->x_height = std::max<int>(1, tm.tmAscent / 2);
      metrics->draw_spaces = font->font.lfItalic || decoration != 0;
    }
    fonts.push_back(std::move(font));
    return reinterpret_cast<litehtml::uint_ptr>(fonts.back().get());
  }
  void delete_font(litehtml::uint_ptr handle) override {
    auto* font = reinterpret_cast<Font*>(handle);
    auto it = std::find_if(fonts.begin(), fonts.end(), [font](const auto& f) { return f.get() == font; });
    if (it == fonts.end()) return;
    DeleteObject(font->layout);
    if (font->drawn) DeleteObject(font->drawn);
    fonts.erase(it);
  }
  int text_width(const char* text, litehtml::uint_ptr handle) override {
    const std::string ansi = window_internal::AnsiFromUtf8(text);
    HFONT before = SelectObject(measure, reinterpret_cast<Font*>(handle)->layout);
    SIZE size{0, 0};
    GetTextExtentPoint32(measure, ansi.c_str(), static_cast<int>(ansi.size()), &size);
    SelectObject(measure, before);
    return size.cx;
  }
  void draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr handle, litehtml::web_color colour,
                 const litehtml::position& at) override {
    // Text just touching the part drawn belongs to the neighbouring part (a printed page's
    // text layer must not repeat it).
    if (at.bottom() <= 0 || at.top() >= drawnHeight) return;
    const std::string ansi = window_internal::AnsiFromUtf8(text);
    HFONT before = SelectObject(dc, DrawnFont(*reinterpret_cast<Font*>(handle)));
    SetTextColor(dc, ColourOf(colour));
    TextOut(dc, X(at.x), Y(at.y), ansi.c_str(), static_cast<int>(ansi.size()));
    SelectObject(dc, before);
  }
  int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
  int get_default_font_size() const override { return kDefaultFontSize; }
  const char* get_default_font_name() const override { return "Arial"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
    if (marker.marker_type == litehtml::list_style_type_none) return;
    Fill(marker.pos, ColourOf(marker.color));
  }
  void load_image(const char* src, const char*, bool) override { Image(src); }
  void get_image_size(const char* src, const char*, litehtml::size& size) override {
    size = litehtml::size();
    if (CQHTMImageABC* image = Image(src)) {
      const SIZE s = image->GetSize();
      size.width = s.cx;
      size.height = s.cy;
    }
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
    SaveDC(dc);
    const RECT clip = Device(bg.clip_box);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    if (bg.color.alpha != 0) Fill(bg.clip_box, ColourOf(bg.color));
    CQHTMImageABC* image = bg.image.empty() ? nullptr : Image(bg.image.c_str());
    const int w = bg.image_size.width, h = bg.image_size.height;
    if (image && w > 0 && h > 0) {
      const bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
      const bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
      int x0 = bg.position_x, y0 = bg.position_y;
      if (repeatX) x0 -= ((x0 - bg.clip_box.left()) / w + 1) * w;
      if (repeatY) y0 -= ((y0 - bg.clip_box.top()) / h + 1) * h;
      for (int y = y0; y < (repeatY ? bg.clip_box.bottom() : y0 + 1); y += h)
        for (int x = x0; x < (repeatX ? bg.clip_box.right() : x0 + 1); x += w)
          if (x + w > bg.clip_box.left() && y + h > bg.clip_box.top())
            image->StretchDraw(dc, X(x), Y(y), X(x + w), Y(y + h));
    }
    RestoreDC(dc, -1);
  }
  void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& box,
                    bool) override {
    auto visible = [](const litehtml::border& b) {
      return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
    };
    if (visible(borders.top)) Fill({box.x, box.y, box.width, borders.top.width}, ColourOf(borders.top.color));
    if (visible(borders.bottom))
      Fill({box.x, box.bottom() - borders.bottom.width, box.width, borders.bottom.width}, ColourOf(borders.bottom.color));
    if (visible(borders.left)) Fill({box.x, box.y, borders.left.width, box.height}, ColourOf(borders.left.color));
    if (visible(borders.right))
      Fill({box.right() - borders.right.width, box.y, borders.right.width, box.height}, ColourOf(borders.right.color));
  }
  void set_caption(const char*) override {}
  void set_base_url(const char*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(std::string& text, litehtml::text_transform how) override {
    if (how == litehtml::text_transform_uppercase)
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (how == litehtml::text_transform_lowercase)
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (how == litehtml::text_transform_capitalize && !text.empty())
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
  // Style sheets a page links to are not fetched: pages are self-contained.
  void import_css(std::string&, const std::string&, std::string&) override {}
  void set_clip(const litehtml::position& at, const litehtml::border_radiuses&, bool, bool) override {
    SaveDC(dc);
    const RECT r = Device(at);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  void del_clip() override { RestoreDC(dc, -1); }
  void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, width, 600); }
  std::shared_ptr<litehtml::element> create_element(const char* tag, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>& page) override {
    if (tag && std::strcmp(tag, "body") == 0) return std::make_shared<PageBody>(page);
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width;
    media.height = media.device_height = 600;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = 96;
  }
  void get_language(std::string& language, std::string& culture) const override {
    language = "en";
    culture.clear();
  }

  // The boxes (top, bottom) of the text and pictures: the things a page end must not cut.
  void Lines(const litehtml::element::ptr& element, std::vector<std::pair<int, int>>& out) const {
    const std::size_t children = element->get_children_count();
    const std::string tag = element->get_tagName() ? element->get_tagName() : "";
    if (children == 0 || tag == "img") {
      if (!element->is_white_space()) {
        const litehtml::position at = element->get_placement();
        if (at.height > 0) out.emplace_back(at.top(), at.bottom());
      }
      return;
    }
    for (std::size_t i = 0; i < children; ++i) Lines(element->get_child(static_cast<int>(i)), out);
  }

  void Collect(const litehtml::element::ptr& element, std::string& out) const {
    const std::string tag = element->get_tagName() ? element->get_tagName() : "";
    const std::size_t children = element->get_children_count();
    if (children == 0) {
      if (tag == "br") {
        out += '\n';
      } else {
        std::string text;
        element->get_text(text);
        out += text;
      }
      return;
    }
    for (std::size_t i = 0; i < children; ++i) Collect(element->get_child(static_cast<int>(i)), out);
    if (tag == "td" || tag == "th") out += '\t';
    if (tag == "tr" || tag == "p" || tag == "div" || tag == "li" || (tag.size() == 2 && tag[0] == 'h' && std::isdigit(static_cast<unsigned char>(tag[1])))) {
      while (!out.empty() && out.back() == '\t') out.pop_back();
      out += '\n';
    }
  }
};

HtmlLayout::HtmlLayout() : impl_(std::make_unique<Impl>()) {}
HtmlLayout::~HtmlLayout() = default;

void HtmlLayout::SetImageCallback(QHTM_IMAGE_CALLBACK callback, LPARAM value) {
  impl_->callback = callback;
  impl_->value = value;
}

void HtmlLayout::SetHtml(const std::string& html) {
  impl_->Drop();
  impl_->html = html;
  const std::string utf8 = window_internal::Utf8FromAnsi(html);
  impl_->document = litehtml::document::createFromString(utf8.c_str(), impl_.get(), &HtmlContext());
  if (impl_->width > 0) Layout(impl_->width);
}

int HtmlLayout::Layout(int width) {
  impl_->width = std::max(1, width);
  if (!impl_->document) return 0;
  impl_->document->render(impl_->width);
  return impl_->document->height();
}

int HtmlLayout::Width() const { return impl_->document ? impl_->document->width() : 0; }
int HtmlLayout::Height() const { return impl_->document ? impl_->document->height() : 0; }

void HtmlLayout::Draw(HDC dc, POINT origin, int top, int height, double scale) {
  if (!impl_->document || dc == nullptr || scale <= 0) return;
  if (height < 0) height = std::max(0, Height() - top);
  impl_->dc = dc;
  impl_->origin = origin;
  impl_->scale = scale;
  impl_->drawnHeight = height;
  SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  const int shown = std::max(impl_->width, Width());
  IntersectClipRect(dc, origin.x, origin.y, impl_->X(shown), impl_->Y(height));
  const litehtml::position clip(0, 0, shown, height);
  impl_->document->draw(0, 0, -top, &clip);
  RestoreDC(dc, -1);
  impl_->dc = nullptr;
  impl_->scale = 1;
}

std::string HtmlLayout::Text() const {
  std::string text;
  if (impl_->document && impl_->document->root()) impl_->Collect(impl_->document->root(), text);
  return window_internal::AnsiFromUtf8(text);
}

std::vector<int> HtmlLayout::PageStarts(int pageHeight) const {
  std::vector<int> starts{0};
  if (!impl_->document || pageHeight <= 0) return starts;
  std::vector<std::pair<int, int>> lines;
  if (impl_->document->root()) impl_->Lines(impl_->document->root(), lines);
  const int total = Height();
  for (int top = 0;;) {
    int end = top + pageHeight;
    if (end >= total) break;
    // Moves the end up above every line it would cut, as long as the page keeps some content.
    for (bool moved = true; moved;) {
      moved = false;
      for (const auto& [lineTop, lineBottom] : lines)
        if (lineTop < end && lineBottom > end && lineTop > top) {
          end = lineTop;
          moved = true;
        }
    }
    starts.push_back(end);
    top = end;
  }
  return starts;
}

// ---- the window

namespace {

struct HtmlViewState {
  HFONT font = nullptr;
  HtmlLayout layout;
  RECT margins{0, 0, 0, 0};
  int scrollY = 0;
  QHTM_IMAGE_CALLBACK callback = nullptr;
  LPARAM value = 0;  // handed to the callback
};

int PageWidth(HWND window, const HtmlViewState& state) {
  RECT client;
  GetClientRect(window, client);
  return std::max<LONG>(1, client.right - client.left - state.margins.left - state.margins.right);
}

void Relayout(HWND window, HtmlViewState& state) {
  state.layout.Layout(PageWidth(window, state));
  state.scrollY = std::clamp(state.scrollY, 0, std::max(0, state.layout.Height()));
  InvalidateRect(window, nullptr, true);
}

void PaintPage(HWND window, HDC dc, HtmlViewState& state) {
  RECT client;
  GetClientRect(window, client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  state.layout.Draw(dc, POINT{state.margins.left, state.margins.top}, state.scrollY,
                    std::max<LONG>(0, client.bottom - state.margins.top), 1.0);
}

// Scrolls so that the page's line `y` is at the top, as far as the page reaches.
void ScrollPageTo(HWND window, HtmlViewState& state, int y) {
  RECT client;
  GetClientRect(window, client);
  y = std::clamp(y, 0, std::max<int>(0, state.layout.Height() + state.margins.top - client.bottom));
  if (y == state.scrollY) return;
  state.scrollY = y;
  InvalidateRect(window, nullptr, true);
}

void CopyPageText(HWND window, const HtmlViewState& state) {
  const std::string text = state.layout.Text();
  if (!OpenClipboard(window)) return;
  EmptyClipboard();
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
}

LRESULT HtmlViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) controls::MakeState<HtmlViewState>(window);
  HtmlViewState* state = controls::StateOf<HtmlViewState>(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  LRESULT answer = 0;
  if (controls::PaintAndFontMessage(window, message, wParam, lParam, *state, PaintPage, answer)) return answer;
  switch (message) {
    case WM_NCDESTROY:
      controls::DropState<HtmlViewState>(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_SETTEXT: {
      answer = DefWindowProc(window, message, wParam, lParam);
      state->scrollY = 0;
      state->layout.SetHtml(lParam ? reinterpret_cast<const char*>(lParam) : "");
      Relayout(window, *state);
      return answer;
    }
    case WM_SIZE: Relayout(window, *state); return 0;
    case QHTM_SET_OPTION:
      if (wParam == QHTM_OPT_IMAGE_CALLBACK) {
        state->callback = reinterpret_cast<QHTM_IMAGE_CALLBACK>(lParam);
        state->layout.SetImageCallback(state->callback, state->value);
      } else if (wParam == QHTM_OPT_MARGINS && lParam) {
        state->margins = *reinterpret_cast<const RECT*>(lParam);
        Relayout(window, *state);
      }
      return 1;
    case QHTM_SET_IMAGE_CALLBACK_LPARAM:
      state->value = lParam;
      state->layout.SetImageCallback(state->callback, state->value);
      return 1;
    case WM_VSCROLL: {
      RECT client;
      GetClientRect(window, client);
      const int page = std::max<LONG>(16, client.bottom - 16), line = 16;
      int y = state->scrollY;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: y -= line; break;
        case SB_LINEDOWN: y += line; break;
        case SB_PAGEUP: y -= page; break;
        case SB_PAGEDOWN: y += page; break;
        case SB_TOP: y = 0; break;
        case SB_BOTTOM: y = state->layout.Height(); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: y = HIWORD(wParam); break;
        default: break;
      }
      ScrollPageTo(window, *state, y);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Three lines a notch, down for a negative turn.
      ScrollPageTo(window, *state, state->scrollY - 3 * 16 * static_cast<short>(HIWORD(wParam)) / 120);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == QHTM_CM_EDITCOPY) CopyPageText(window, *state);
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

std::mutex& InitLock() {
  static std::mutex lock;
  return lock;
}
int initCount = 0;

}  // namespace

bool QHTM_Initialize(HINSTANCE) {
  static std::once_flag once;
  std::call_once(once, [] { controls::RegisterControlClass(QHTM_CLASSNAME, HtmlViewProcedure); });
  std::lock_guard<std::mutex> hold(InitLock());
  ++initCount;
  return true;
}

bool QHTM_Uninitialize() {
  std::lock_guard<std::mutex> hold(InitLock());
  if (initCount == 0) return false;
  --initCount;
  return true;
}

HtmlLayout* QHTM_GetLayout(HWND window) {
  if (window == nullptr || GetClassName(window) != QHTM_CLASSNAME) return nullptr;
  HtmlViewState* state = controls::StateOf<HtmlViewState>(window);
  return state ? &state->layout : nullptr;
}

// ---- printing

struct QHTMPrintContext {
  HtmlLayout layout;
  QHTM_IMAGE_CALLBACK callback = nullptr;
  LPARAM value = 0;
  RECT margins{0, 0, 0, 0};
  double scale = 1;
  int sliceHeight = 0;  // CSS pixels of the page per printed page at most
  std::vector<int> starts;  // where each printed page begins (CSS pixels)
  int pages = 0;
};

QHTMCONTEXT QHTM_PrintCreateContext(UINT) { return new QHTMPrintContext(); }

bool QHTM_PrintSetImageCallback(QHTMCONTEXT context, QHTM_IMAGE_CALLBACK callback) {
  if (context == nullptr) return false;
  context->callback = callback;
  context->layout.SetImageCallback(context->callback, context->value);
  return true;
}

bool QHTM_PrintSetLPARAM(QHTMCONTEXT context, LPARAM value) {
  if (context == nullptr) return false;
  context->value = value;
  context->layout.SetImageCallback(context->callback, context->value);
  return true;
}

bool QHTM_PrintSetText(QHTMCONTEXT context, const char* html) {
  if (context == nullptr) return false;
  context->layout.SetHtml(html ? html : "");
  context->pages = 0;
  return true;
}

bool QHTM_PrintSetMargins(QHTMCONTEXT context, const RECT* margins) {
  if (context == nullptr || margins == nullptr) return false;
  context->margins = *margins;
  return true;
}

bool QHTM_PrintLayout(QHTMCONTEXT context, HDC dc, const RECT* page, int* pageCount) {
  if (context == nullptr || dc == nullptr || page == nullptr) return false;
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  context->scale = dpi > 0 ? dpi / 96.0 : 1.0;
  const LONG width = page->right - page->left - context->margins.left - context->margins.right;
  const LONG height = page->bottom - page->top - context->margins.top - context->margins.bottom;
  if (width <= 0 || height <= 0) return false;
  context->layout.Layout(static_cast<int>(width / context->scale));
  context->sliceHeight = std::max(1, static_cast<int>(height / context->scale));
  context->starts = context->layout.PageStarts(context->sliceHeight);
  context->pages = static_cast<int>(context->starts.size());
  if (pageCount) *pageCount = context->pages;
  return true;
}

bool QHTM_PrintPage(QHTMCONTEXT context, HDC dc, int page, const RECT* pageRect) {
  if (context == nullptr || dc == nullptr || pageRect == nullptr || page < 0 || page >= context->pages) return false;
  const POINT origin{pageRect->left + context->margins.left, pageRect->top + context->margins.top};
  const int top = context->starts[static_cast<std::size_t>(page)];
  const int bottom = static_cast<std::size_t>(page) + 1 < context->starts.size() ? context->starts[static_cast<std::size_t>(page) + 1]
                                                                               : top + context->sliceHeight;
  context->layout.Draw(dc, origin, top, bottom - top, context->scale);
  return true;
}

void QHTM_PrintDestroyContext(QHTMCONTEXT context) { delete context; }

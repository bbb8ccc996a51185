/*
 * Answers a screen reader's WM_GETOBJECT for a static label with a COM object that describes the
 * label as a link. LinkAccessibleObject makes the object, has the system encode it into the
 * message's result and then drops its own reference, so the object lives until the last client
 * releases it. The object stores just the label's handle: name, state and location are read from
 * the window when asked for and can't go stale. Its default action goes back to the label's parent
 * as an ordinary click notification.
 */
#include "ui/win32/link_accessible.hpp"

#include <oleacc.h>

#include <string>

namespace bnx::win32 {
namespace {

// The one child id accepted is CHILDID_SELF, 0, carried as VT_I4. A VT_EMPTY variant, or VT_I4
// with 1, is no part of a childless object, and the callers answer it with E_INVALIDARG.
bool Self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Sets the type without VariantClear: an out parameter may hold uninitialized memory, and clearing
// it could free a garbage pointer.
void SetEmpty(VARIANT* v) { v->vt = VT_EMPTY; }

// A link label as screen readers see it: one object without children, named by its text, whose role is a
// link. Written out in full because the system has no description of its own for a static control on
// every platform the program runs on.
class LinkAccessible final : public IAccessible {
 public:
  explicit LinkAccessible(HWND label) : label_(label) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, in a single line, so one pointer
    // serves all three ids.
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(::InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because references_ is gone after the delete.
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: screen readers call the interface itself.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    *parent = nullptr;
    // The label's own window object, as for every control.
    const HRESULT result = ::AccessibleObjectFromWindow(label_, static_cast<DWORD>(OBJID_WINDOW),
                                                        IID_IDispatch, reinterpret_cast<void**>(parent));
    // A failed lookup is answered as "no parent" rather than as an error.
    return SUCCEEDED(result) ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    *child = nullptr;
    return E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    *name = nullptr;
    if (!Self(child)) return E_INVALIDARG;
    // One more than the text, for the terminator GetWindowTextA writes; the resize then drops it.
    // For "Help" the buffer is 5 bytes, 4 are copied and 4 remain.
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(label_)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(::GetWindowTextA(label_, text.data(), static_cast<int>(text.size()))));
    // The first call only measures. The length is passed explicitly, so no terminator is counted;
    // SysAllocStringLen adds its own. An empty label measures 0 and yields an empty string with
    // S_OK.
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    *name = ::SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (*name == nullptr) return E_OUTOFMEMORY;
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), *name, length);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { return Nothing(value); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override { return Nothing(text); }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!Self(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_LINK;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!Self(child)) return E_INVALIDARG;
    state->vt = VT_I4;
    state->lVal = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
    // GetFocus sees only the calling thread's focus, so this holds when the call runs on the
    // label's own thread.
    if (::GetFocus() == label_) state->lVal |= STATE_SYSTEM_FOCUSED;
    // Also false while a parent is hidden, so a label on a hidden form is reported invisible.
    if (!::IsWindowVisible(label_)) state->lVal |= STATE_SYSTEM_INVISIBLE;
    if (!::IsWindowEnabled(label_)) state->lVal |= STATE_SYSTEM_UNAVAILABLE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Nothing(help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    *topic = 0;
    return Nothing(file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
    return Nothing(shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    SetEmpty(child);
    if (::GetFocus() != label_) return S_FALSE;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    SetEmpty(children);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    *action = nullptr;
    if (!Self(child)) return E_INVALIDARG;
    *action = ::SysAllocString(L"Jump");
    return *action != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    if (!Self(child)) return E_INVALIDARG;
    // Tested as a bit, so the focus also moves when the flag comes combined with others.
    if ((flags & SELFLAG_TAKEFOCUS) != 0) ::SetFocus(label_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (!Self(child)) return E_INVALIDARG;
    RECT box;
    ::GetWindowRect(label_, &box);
    *left = box.left;
    *top = box.top;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
    SetEmpty(end);
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    SetEmpty(child);
    RECT box;
    ::GetWindowRect(label_, &box);
    // The right and bottom edges lie outside: a box from 100 to 180 contains x = 179 but not 180.
    if (!::PtInRect(&box, POINT{x, y})) return S_FALSE;
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!Self(child)) return E_INVALIDARG;
    // Posted: the caller, perhaps another process, is not kept waiting for the link to open.
    ::PostMessageA(::GetParent(label_), WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(label_)), STN_CLICKED),
                   reinterpret_cast<LPARAM>(label_));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Private, so that Release is the only way to destroy the object.
  ~LinkAccessible() = default;

  // The shared answer for properties a link label lacks: a null string and S_FALSE.
  static HRESULT Nothing(BSTR* text) {
    *text = nullptr;
    return S_FALSE;
  }

  // Not owned; the window is left alone when the object goes.
  HWND label_;
  // Starts at the creator's reference, which the creator must release.
  LONG references_ = 1;
};

}  // namespace

IAccessible* NewLinkAccessible(HWND label) { return new LinkAccessible(label); }

LRESULT LinkAccessibleObject(HWND label, WPARAM w, LPARAM l) {
  // Compared as 32 bits: OBJID_CLIENT is negative (-4), and a 64-bit LPARAM may carry it without
  // its sign extended.
  if (static_cast<LONG>(l) != OBJID_CLIENT) return 0;
  IAccessible* link = NewLinkAccessible(label);
  const LRESULT result = ::LresultFromObject(IID_IAccessible, w, link);
  link->Release();  // the result holds its own reference
  return result;
}

}  // namespace bnx::win32

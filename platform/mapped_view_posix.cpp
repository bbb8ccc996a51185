#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

#include "core/errors.hpp"
#include "platform/mapped_view.hpp"

namespace bnx {
namespace {

// The address ranges of the live mappings, for the signal handler, which may read nothing else.
struct Slot {
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::size_t> size{0};
};
std::array<Slot, 16> slots;
struct sigaction previousAction;

std::uintptr_t PageSize() {
  static const std::uintptr_t size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// A file cut short under its mapping makes reading beyond its new end raise SIGBUS. For the pages of
// our mappings the rest of the mapping becomes zero bytes and the reading goes on; the change is found
// before anything is written (CheckMappedFilesUnchanged). Other faults go where they went before.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (const Slot& slot : slots) {
    const std::uintptr_t start = slot.start.load();
    const std::size_t size = slot.size.load();
    if (start == 0 || at < start || at >= start + size) continue;
    const std::uintptr_t page = at & ~(PageSize() - 1);
    if (::mmap(reinterpret_cast<void*>(page), start + size - page, PROT_READ,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      return;
    }
  }
  if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
    previousAction.sa_sigaction(signal, info, context);
  } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
  } else {
    // Returning runs the faulting instruction again, which now ends the program as it would have.
    ::signal(SIGBUS, SIG_DFL);
  }
}

void InstallHandlerOnce() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousAction);
  });
}

class MappedView;
std::mutex liveMutex;
std::set<const MappedView*> live;

class MappedView final : public FileView {
 public:
  MappedView(Descriptor file, const struct stat& st, std::string native, std::string path, void* start,
             Slot& slot)
      : file_(std::move(file)),
        status_(st),
        native_(std::move(native)),
        path_(std::move(path)),
        start_(start),
        slot_(slot) {
    const std::lock_guard<std::mutex> guard(liveMutex);
    live.insert(this);
  }
  ~MappedView() override {
    {
      const std::lock_guard<std::mutex> guard(liveMutex);
      live.erase(this);
    }
    slot_.start.store(0);
    slot_.size.store(0);
    ::munmap(start_, Size());
  }
  std::string_view Bytes() const override { return {static_cast<const char*>(start_), Size()}; }

  bool Unchanged() const override { return SameFileAt(native_, status_); }
  // The mapped file itself has not been written since: what was read from it is one version of it.
  bool ContentUnchanged() const {
    struct stat now;
    return ::fstat(file_.get(), &now) == 0 && SameContent(now, status_);
  }
  const std::string& Path() const { return path_; }
  // One of the pieces lies in the mapping.
  bool Holds(const std::vector<std::string_view>& pieces) const {
    const std::less_equal<const char*> notAfter;
    const std::string_view bytes = Bytes();
    for (const std::string_view piece : pieces) {
      if (!piece.empty() && notAfter(bytes.data(), piece.data()) &&
          notAfter(piece.data() + piece.size(), bytes.data() + bytes.size())) {
        return true;
      }
    }
    return false;
  }

 private:
  std::size_t Size() const { return static_cast<std::size_t>(status_.st_size); }
  Descriptor file_;
  struct stat status_;
  std::string native_;
  std::string path_;
  void* start_;
  Slot& slot_;
};

}  // namespace

bool SameContent(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool SameFileAt(const std::string& native, const struct stat& before) {
  struct stat now;
  return ::stat(native.c_str(), &now) == 0 && SameContent(now, before);
}

std::unique_ptr<FileView> MapWholeFile(Descriptor& file, const struct stat& st, const std::string& native,
                                       const std::string& path) {
  const auto size = static_cast<std::size_t>(st.st_size);
  Slot* free = nullptr;
  for (Slot& slot : slots) {
    std::uintptr_t empty = 0;
    // Taken with a placeholder address until the mapping is there.
    if (slot.start.compare_exchange_strong(empty, 1)) {
      free = &slot;
      break;
    }
  }
  void* start = MAP_FAILED;
  if (free != nullptr && size > 0) {
    InstallHandlerOnce();
    start = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.get(), 0);
  }
  if (start == MAP_FAILED) {
    if (free != nullptr) free->start.store(0);
    return nullptr;
  }
  free->size.store(size);
  free->start.store(reinterpret_cast<std::uintptr_t>(start));
  return std::make_unique<MappedView>(std::move(file), st, native, path, start, *free);
}

void CheckMappedFilesUnchanged(const std::vector<std::string_view>& pieces) {
  const std::lock_guard<std::mutex> guard(liveMutex);
  for (const MappedView* view : live) {
    if (!view->Holds(pieces) || view->ContentUnchanged()) continue;
    throw RuntimeError("The file '" + view->Path() +
                       "' was changed by another program while it was being read, so nothing was "
                       "written. Try again.");
  }
}

}  // namespace bnx

// Events, mutexes, threads, waits and critical sections.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "kernel/modules.h"
#include "kernel/waitable.h"
#include "win/clock.h"
#include "win/kernel.h"

namespace platform {

// Never destroyed: a thread may still signal while the process exits.
std::mutex& KernelLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

namespace {
std::atomic<int> g_countedThreads{0};
thread_local bool t_counted = false;

// Uncounts the thread when it ends.
struct CountedThread {
  ~CountedThread() {
    if (!t_counted) return;
    std::lock_guard lock(KernelLock());
    --g_countedThreads;
    NotifyWaiters();
  }
};
thread_local CountedThread t_countedThread;
}  // namespace

struct Waiter {
  std::condition_variable signal;
  DWORD thread = 0;
  const std::vector<std::shared_ptr<Waitable>>* objects = nullptr;  // while it waits for them
  std::uint64_t wakes = 0;
};

namespace {
// The waits now asleep, guarded by the kernel lock. Never destroyed, nor are the waiters: a thread
// may still wake another while the process exits, and a wake-up held until after the lock was let
// go may land on a waiter whose wait has ended (for it, a wake-up that comes early).
std::vector<Waiter*>& Blocked() {
  static auto* blocked = new std::vector<Waiter*>;
  return *blocked;
}

// Waiters of threads that ended, for the next threads (kernel lock).
std::vector<Waiter*>& Spare() {
  static auto* spare = new std::vector<Waiter*>;
  return *spare;
}

struct ThreadWaiter {
  Waiter* waiter = nullptr;
  ~ThreadWaiter() {
    if (!waiter) return;
    std::lock_guard lock(KernelLock());
    Spare().push_back(waiter);
  }
};
thread_local ThreadWaiter t_waiter;

// Kernel lock held.
Waiter& CurrentWaiterLocked() {
  Waiter*& w = t_waiter.waiter;
  if (!w) {
    if (Spare().empty()) {
      w = new Waiter;
    } else {
      w = Spare().back();
      Spare().pop_back();
    }
    w->thread = GetCurrentThreadId();
  }
  return *w;
}

void Wake(Waiter& w, HeldWakes* held) {
  ++w.wakes;
  if (held) {
    held->Add(w);
  } else {
    w.signal.notify_one();
  }
}
}  // namespace

void HeldWakes::Add(Waiter& w) {
  for (int i = 0; i < count_; ++i)
    if (held_[i] == &w) return;
  if (count_ < kMaxHeld) {
    held_[count_++] = &w;
  } else {
    w.signal.notify_one();
  }
}

void HeldWakes::Deliver() {
  for (int i = 0; i < count_; ++i) held_[i]->signal.notify_one();
  count_ = 0;
}

void HeldWakes::DeliverUnlocking(std::unique_lock<std::mutex>& lock) {
  if (count_ == 0) return;
  lock.unlock();
  Deliver();
  lock.lock();
}

void NotifyWaiters() {
  for (Waiter* w : Blocked()) Wake(*w, nullptr);
}

void NotifyObjectLocked(const Waitable* object, HeldWakes* held) {
  for (Waiter* w : Blocked()) {
    if (!w->objects) continue;
    for (const auto& o : *w->objects) {
      if (o.get() == object) {
        Wake(*w, held);
        break;
      }
    }
  }
}

void WakeThreadLocked(DWORD thread, HeldWakes* held) {
  for (Waiter* w : Blocked()) {
    if (w->thread == thread) Wake(*w, held);
  }
}

__attribute__((no_sanitize("vptr")))  // as WaitForObjects below
bool AnySignalledLocked(const std::vector<std::shared_ptr<Waitable>>& objects, DWORD thread) {
  return std::any_of(objects.begin(), objects.end(), [thread](const auto& o) { return o->IsSignalledFor(thread); });
}

const std::uint64_t& WakesOfCurrentThread() { return CurrentWaiterLocked().wakes; }

void BlockUntil(std::unique_lock<std::mutex>& lock, std::uint64_t deadline,
                const std::vector<std::shared_ptr<Waitable>>* objects) {
  Waiter& me = CurrentWaiterLocked();
  me.objects = objects;
  Blocked().push_back(&me);
  CurrentClock().WaitUntil(lock, me.signal, deadline);
  auto& blocked = Blocked();
  blocked.erase(std::find(blocked.begin(), blocked.end(), &me));
  me.objects = nullptr;
}

namespace {
// A thread made by CreateThread is counted from its creation, so that a clock that looks before
// it runs already waits for it.
void CountNewThreadLocked() { ++g_countedThreads; }
void AdoptThreadCount() {
  (void)&t_countedThread;
  t_counted = true;
}
void UncountUnstartedThreadLocked() { --g_countedThreads; }
}  // namespace

void CountCurrentThreadLocked() {
  if (t_counted) return;
  (void)&t_countedThread;  // makes the thread's uncounting object
  t_counted = true;
  ++g_countedThreads;
}

bool IsCurrentThreadCounted() { return t_counted; }
int CountedThreads() { return g_countedThreads.load(); }

// Every object here came from a typed handle lookup. The sanitizer's dynamic-type check would need
// descriptors of its own, which a process at its descriptor limit (a host whose accept fails) lacks.
__attribute__((no_sanitize("vptr")))
DWORD WaitForObjects(std::unique_lock<std::mutex>& lock, const std::vector<std::shared_ptr<Waitable>>& objects,
                     bool waitAll, std::uint64_t deadline, const std::function<bool()>& extraReady) {
  DWORD me = GetCurrentThreadId();
  for (;;) {
    if (waitAll) {
      if (!objects.empty() &&
          std::all_of(objects.begin(), objects.end(), [me](const auto& o) { return o->IsSignalledFor(me); })) {
        for (const auto& o : objects) o->Satisfy(me);
        return WAIT_OBJECT_0;
      }
    } else {
      for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignalledFor(me)) {
          objects[i]->Satisfy(me);
          return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        }
      }
    }
    if (extraReady && extraReady()) return WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());
    if (deadline != kNoDeadline && CurrentClock().Milliseconds() >= deadline) return WAIT_TIMEOUT;
    BlockUntil(lock, deadline, &objects);
  }
}

bool LookupWaitables(DWORD count, const HANDLE* handles, bool waitAll,
                     std::vector<std::shared_ptr<Waitable>>& objects) {
  objects.clear();
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  for (DWORD i = 0; i < count; ++i) {
    auto object = LookupHandle<Waitable>(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);  // one object twice in a wait for all
      return false;
    }
    objects.push_back(std::move(object));
  }
  return true;
}

class RecursiveLock {
 public:
  std::recursive_mutex mutex;
};

namespace {

thread_local DWORD t_threadId = 0;
std::atomic<DWORD> g_nextThreadId{1};  // 0 is no thread

DWORD CurrentThreadId() {
  if (t_threadId == 0) t_threadId = g_nextThreadId++;
  return t_threadId;
}

class Event : public Waitable {
 public:
  Event(bool manualReset, bool set) : manualReset(manualReset), set(set) {}
  bool IsSignalledFor(DWORD) const override { return set; }
  void Satisfy(DWORD) override {
    if (!manualReset) set = false;
  }

  const bool manualReset;
  bool set;
};

class Mutex : public Waitable {
 public:
  ~Mutex() override {
    if (lockFile >= 0) ::close(lockFile);  // the installation-wide name goes with the last handle
  }
  bool IsSignalledFor(DWORD thread) const override { return owner == 0 || owner == thread; }
  void Satisfy(DWORD thread) override {
    owner = thread;
    ++count;
  }

  DWORD owner = 0;
  DWORD count = 0;
  int lockFile = -1;  // held (flock) while this process has the mutex open
};

class Thread : public Waitable {
 public:
  ~Thread() override {
    if (!thread.joinable()) return;
    // The last reference may be the thread's own, dropped as it ends.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  bool IsSignalledFor(DWORD) const override { return finished; }
  void Satisfy(DWORD) override {}

  std::thread thread;
  DWORD id = 0;
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
};

// Named objects of this process, guarded by the kernel lock.
std::map<std::string, std::weak_ptr<Waitable>>& Names() {
  static std::map<std::string, std::weak_ptr<Waitable>> names;
  return names;
}

// The named object of kind T; null with *wrongKind set when the name belongs to another kind.
template <class T>
std::shared_ptr<T> FindNamed(const char* name, bool* wrongKind) {
  *wrongKind = false;
  auto it = Names().find(name);
  if (it == Names().end()) return nullptr;
  std::shared_ptr<Waitable> object = it->second.lock();
  if (!object) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(object);
  *wrongKind = !typed;
  return typed;
}

// The lock file that carries a mutex name to the other processes of this program folder. Bytes
// that could change the path are written as %XX.
std::string LockFilePath(const char* name) {
  std::string file = ProgramFolderNative() + "/.";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    bool plain = (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_' ||
                 *p == '-' || *p == '.';
    if (plain) {
      file.push_back(static_cast<char>(*p));
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      file.push_back('%');
      file.push_back(kHex[*p >> 4]);
      file.push_back(kHex[*p & 15]);
    }
  }
  return file + ".lock";
}

enum class Elsewhere { kNo, kYes, kUnknown };

// Takes the name for this process: the lock file, created when missing, locked without waiting.
// kYes when another process holds it; kUnknown when the file cannot be made (a read-only folder):
// the mutex is then one of this process only.
Elsewhere TakeName(const char* name, Mutex& mutex) {
  int fd = ::open(LockFilePath(name).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Elsewhere::kUnknown;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    mutex.lockFile = fd;
    return Elsewhere::kNo;
  }
  int error = errno;
  ::close(fd);
  return error == EWOULDBLOCK ? Elsewhere::kYes : Elsewhere::kUnknown;
}

// Whether another process of this folder holds the name; the lock file is not created.
bool HeldElsewhere(const char* name) {
  int fd = ::open(LockFilePath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // also drops the probe's own lock
  return held;
}

// For a Create call: a new handle to the live object of kind T by that name (ERROR_ALREADY_EXISTS),
// or null; *taken when the name belongs to another kind (ERROR_INVALID_HANDLE). Kernel lock held.
template <class T>
HANDLE ReopenNamed(LPCSTR name, bool* taken) {
  *taken = false;
  if (!name || !*name) return nullptr;
  auto existing = FindNamed<T>(name, taken);
  if (*taken) SetLastError(ERROR_INVALID_HANDLE);
  if (!existing) return nullptr;
  SetLastError(ERROR_ALREADY_EXISTS);
  return RegisterHandle(existing);
}

template <class T>
HANDLE OpenNamed(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard lock(KernelLock());
  bool wrongKind;
  auto object = FindNamed<T>(name, &wrongKind);
  if (wrongKind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!object) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return RegisterHandle(object);
}

}  // namespace
}  // namespace platform

using platform::KernelLock;

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
  std::vector<std::shared_ptr<platform::Waitable>> list;
  if (count == 0 || !platform::LookupWaitables(count, objects, waitAll != FALSE, list)) {
    if (count == 0) SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::unique_lock lock(KernelLock());
  std::uint64_t deadline =
      milliseconds == INFINITE ? platform::kNoDeadline : platform::CurrentClock().Milliseconds() + milliseconds;
  return platform::WaitForObjects(lock, list, waitAll != FALSE, deadline);
}

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCSTR name) {
  std::lock_guard lock(KernelLock());
  bool taken;
  if (HANDLE existing = platform::ReopenNamed<platform::Event>(name, &taken); existing || taken) return existing;
  bool named = name && *name;
  auto event = std::make_shared<platform::Event>(manualReset != FALSE, initialState != FALSE);
  if (named) platform::Names()[name] = event;
  SetLastError(ERROR_SUCCESS);
  return platform::RegisterHandle(event);
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name) { return platform::OpenNamed<platform::Event>(name); }

namespace {

BOOL SetEventState(HANDLE handle, bool set) {
  auto event = platform::LookupHandle<platform::Event>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  platform::HeldWakes wakes;  // given once the lock is let go
  std::lock_guard lock(KernelLock());
  event->set = set;
  if (set) platform::NotifyObjectLocked(event.get(), &wakes);
  return TRUE;
}

}  // namespace

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }
BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }

HANDLE CreateMutex(void*, BOOL initialOwner, LPCSTR name) {
  std::lock_guard lock(KernelLock());
  bool taken;
  if (HANDLE existing = platform::ReopenNamed<platform::Mutex>(name, &taken); existing || taken) return existing;
  bool named = name && *name;
  auto mutex = std::make_shared<platform::Mutex>();
  bool elsewhere = named && platform::TakeName(name, *mutex) == platform::Elsewhere::kYes;
  if (initialOwner && !elsewhere) mutex->Satisfy(platform::CurrentThreadId());
  if (named) platform::Names()[name] = mutex;
  HANDLE handle = platform::RegisterHandle(mutex);
  SetLastError(elsewhere ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

HANDLE OpenMutex(DWORD, BOOL, LPCSTR name) {
  HANDLE handle = platform::OpenNamed<platform::Mutex>(name);
  if (handle || GetLastError() != ERROR_FILE_NOT_FOUND) return handle;
  std::lock_guard lock(KernelLock());
  if (!platform::HeldElsewhere(name)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto mutex = std::make_shared<platform::Mutex>();
  platform::Names()[name] = mutex;
  SetLastError(ERROR_SUCCESS);
  return platform::RegisterHandle(mutex);
}

BOOL ReleaseMutex(HANDLE handle) {
  auto mutex = platform::LookupHandle<platform::Mutex>(handle);
  if (!mutex) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  platform::HeldWakes wakes;  // given once the lock is let go
  std::lock_guard lock(KernelLock());
  if (mutex->owner != platform::CurrentThreadId()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  if (--mutex->count == 0) {
    mutex->owner = 0;
    platform::NotifyObjectLocked(mutex.get(), &wakes);
  }
  return TRUE;
}

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE startAddress, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId) {
  if (!startAddress || creationFlags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<platform::Thread>();
  thread->id = platform::g_nextThreadId++;
  {
    std::lock_guard lock(KernelLock());
    platform::CountNewThreadLocked();
  }
  try {
    thread->thread = std::thread([self = thread, startAddress, parameter]() mutable {
      platform::t_threadId = self->id;
      platform::AdoptThreadCount();
      DWORD code = startAddress(parameter);
      {
        std::lock_guard lock(KernelLock());
        self->exitCode = code;
        self->finished = true;
        platform::NotifyObjectLocked(self.get(), nullptr);
      }
      self.reset();
    });
  } catch (const std::system_error&) {
    {
      std::lock_guard lock(KernelLock());
      platform::UncountUnstartedThreadLocked();
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = thread->id;
  SetLastError(ERROR_SUCCESS);
  return platform::RegisterHandle(thread);
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto thread = platform::LookupHandle<platform::Thread>(handle);
  if (!thread || !exitCode) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(KernelLock());
  *exitCode = thread->exitCode;
  return TRUE;
}

DWORD GetCurrentThreadId() { return platform::CurrentThreadId(); }

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  section->lock = new platform::RecursiveLock;  // owned by the section until DeleteCriticalSection
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
  if (section->lock) section->lock->mutex.lock();
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) {
  if (!section->lock) return TRUE;
  return section->lock->mutex.try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (section->lock) section->lock->mutex.unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  delete section->lock;
  section->lock = nullptr;
}

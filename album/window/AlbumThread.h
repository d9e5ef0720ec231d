#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "album/AlbumMaker.h"
#include "album/UserInterface.h"

// Create Album on a thread of its own, one run at a time. A run works on its own copy
// of the album, so the window may go on meanwhile; its progress and
// its end reach the window through the event queue of the thread that made this
// object, never touching a widget from the run's thread.
class AlbumThread : private UserInterface {
 public:
  struct Message {
    std::string Text;
    MessageIcon Icon;
  };
  // Called on the thread that made this object.
  using ProgressHandler = std::function<void(const AlbumProgress&)>;
  // `written` as AlbumMaker::Create answers; what the maker told the user, in order.
  using FinishHandler = std::function<void(bool written, const std::vector<Message>& messages)>;
  // Called on the run's thread at each step, before the step is reported; `cancelled`
  // is the run's flag. Tests hold a run there.
  using StepHook = std::function<void(const AlbumProgress&, const std::atomic<bool>& cancelled)>;

  AlbumThread(ProgressHandler progress, FinishHandler finished);
  // Stops a run first.
  ~AlbumThread() override;
  AlbumThread(const AlbumThread&) = delete;
  AlbumThread& operator=(const AlbumThread&) = delete;

  // From Start until its end has been reported, or Stop.
  bool Running() const { return thread_.joinable(); }
  // Copies the album and starts a run; false while one is running.
  bool Start(const AlbumModel& album);
  // Asks the run to end at its next step; a run that ends so writes nothing.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  // Cancels a run and waits for its thread; its end is not reported.
  void Stop();
  void SetStepHook(StepHook hook) { stepHook_ = std::move(hook); }

 private:
  // On the run's thread.
  void ShowMessage(const std::string& text, MessageIcon icon) override;
  void SetBusy(bool) override {}
  void ShowProgress(const AlbumProgress& progress) override;
  bool CancelRequested() override { return cancelled_; }

  // Whether an event of run `run` still stands: a stopped run's do not.
  bool Current(unsigned run) const { return run == run_ && Running(); }
  // Back on this object's thread once run `run` has ended.
  void Finish(unsigned run, bool written);

  ProgressHandler progress_;
  FinishHandler finished_;
  StepHook stepHook_;
  // The run's events are queued to it; those still queued go with it.
  QObject receiver_;
  AlbumMaker maker_{*this};
  // The run's copies, and what it told the user: the run's thread alone uses them
  // until it ends.
  AlbumModel album_;
  std::vector<Message> messages_;
  std::atomic<bool> cancelled_{false};
  // Counts runs, so that the end of a stopped run is not taken for a later one's.
  unsigned run_ = 0;
  std::thread thread_;
};

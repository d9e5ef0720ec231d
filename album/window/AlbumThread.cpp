/*
 * Runs AlbumMaker::Create on a thread of its own and posts its progress and its end to receiver_,
 * which lives on the thread that made this object. Each event carries its run's number, and
 * Current drops the events of a run that Stop ended or a later run replaced.
 */
#include "album/window/AlbumThread.h"

#include <QMetaObject>

AlbumThread::AlbumThread(ProgressHandler progress, FinishHandler finished)
    : progress_(std::move(progress)), finished_(std::move(finished)) {}

AlbumThread::~AlbumThread() { Stop(); }

bool AlbumThread::Start(const AlbumModel& album) {
  if (Running()) return false;
  album_ = album;
  messages_.clear();
  cancelled_ = false;
  const unsigned run = ++run_;
  thread_ = std::thread([this, run] {
    const bool written = maker_.Create(album_);
    QMetaObject::invokeMethod(&receiver_, [this, run, written] { Finish(run, written); }, Qt::QueuedConnection);
  });
  return true;
}

void AlbumThread::Stop() {
  if (!Running()) return;
  Cancel();
  thread_.join();
}

void AlbumThread::ShowMessage(const std::string& text, MessageIcon icon) { messages_.push_back({text, icon}); }

// run_ changes only while no run's thread is alive.
void AlbumThread::ShowProgress(const AlbumProgress& progress) {
  if (stepHook_) stepHook_(progress, cancelled_);
  QMetaObject::invokeMethod(
      &receiver_, [this, run = run_, progress] { if (Current(run)) progress_(progress); }, Qt::QueuedConnection);
}

void AlbumThread::Finish(unsigned run, bool written) {
  if (!Current(run)) return;
  // Joining empties thread_, so Running is false before finished_ runs and the handler may Start
  // again; moving messages_ out first keeps that new run's clear from touching the list passed on.
  thread_.join();
  const std::vector<Message> messages = std::move(messages_);
  finished_(written, messages);
}

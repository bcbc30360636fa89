#include "find/SplitWork.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace find {

namespace {

// Beyond this many the pieces of a find are too small to pay for waking a thread, and the
// memory bus, not the cores, sets the pace.
constexpr std::size_t kMostPieces = 8;

std::size_t UsableCores() {
    static const std::size_t cores = std::size_t(std::max(1, QThread::idealThreadCount()));
    return std::min(cores, kMostPieces);
}

// Threads of the find's own, apart from the application's pool, which the program's
// background work may keep busy.
QThreadPool& Pool() {
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(int(kMostPieces));
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

}  // namespace

std::size_t PieceCount(std::size_t count, std::size_t least) {
    if (least == 0) least = 1;
    return std::clamp<std::size_t>(count / least, 1, UsableCores());
}

void SplitWork(
    std::size_t count, std::size_t pieces, std::size_t align,
    const std::function<void(std::size_t piece, std::size_t begin, std::size_t end)>& work) {
    if (align == 0) align = 1;
    pieces = std::max<std::size_t>(1, pieces);
    const std::size_t units = (count + align - 1) / align;
    pieces = std::min(pieces, std::max<std::size_t>(1, units));
    const auto bound = [&](std::size_t piece) {
        return std::min(count, units * piece / pieces * align);
    };
    if (pieces == 1) {
        work(0, 0, count);
        return;
    }
    // The last piece to end tells the caller while it holds the lock, so that nothing here is
    // touched once the caller goes on.
    std::mutex lock;
    std::condition_variable ended;
    std::size_t left = pieces - 1;
    for (std::size_t piece = 1; piece < pieces; ++piece)
        Pool().start([&, piece] {
            work(piece, bound(piece), bound(piece + 1));
            const std::lock_guard<std::mutex> hold(lock);
            if (--left == 0) ended.notify_one();
        });
    work(0, 0, bound(1));
    std::unique_lock<std::mutex> hold(lock);
    ended.wait(hold, [&] { return left == 0; });
}

}  // namespace find

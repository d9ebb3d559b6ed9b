// The drawing host: SVG documents are parsed and drawn by librsvg in a child process, forked on the first
// document and kept for the next ones, never in the caller's process. librsvg panics on some documents
// (an empty tile, a huge font size), overflows its stack on deeply nested selectors, and GLib aborts when
// an allocation fails; none of these can be bounded from outside for every document. When the host dies,
// the call in progress fails with an error of its own and the next document starts a new host.
//
// The child runs no Python and holds none of the caller's files: it only answers requests on its socket
// and ends when the socket closes, that is when the caller's process ends or forks without it.
#include "standin/engines/raster/pixbuf_formats.h"
#include "standin/engines/render/host_protocol.h"
#include "standin/engines/render/host_wire.h"
#include "standin/engines/render/internal.h"
#include "standin/runtime/errors.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace pexalo::standin::render {

namespace wire {

namespace {

// Sends or receives all of `length` bytes; false when the other end is gone.
bool transfer(int fd, std::uint8_t* data, std::size_t length, bool sending) {
    while (length > 0) {
        ssize_t n = sending ? send(fd, data, length, MSG_NOSIGNAL) : recv(fd, data, length, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n, length -= std::size_t(n);
    }
    return true;
}

} // namespace

bool send_message(int fd, const std::vector<std::uint8_t>& message) {
    // The length and the message go in one call: sent apart, the other end would wake for the length,
    // find no message yet and sleep again, twice the switches between the processes for every exchange.
    std::uint64_t size = message.size();
    iovec parts[2] = {{&size, sizeof size}, {const_cast<std::uint8_t*>(message.data()), message.size()}};
    msghdr header{};
    header.msg_iov = parts;
    header.msg_iovlen = 2;
    while (header.msg_iovlen > 0) {
        ssize_t n = sendmsg(fd, &header, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        std::size_t sent = std::size_t(n); // past the parts sent whole, into the one sent in part
        for (; header.msg_iovlen > 0 && sent >= header.msg_iov->iov_len;
             ++header.msg_iov, --header.msg_iovlen)
            sent -= header.msg_iov->iov_len;
        if (header.msg_iovlen > 0) {
            header.msg_iov->iov_base = static_cast<std::uint8_t*>(header.msg_iov->iov_base) + sent;
            header.msg_iov->iov_len -= sent;
        }
    }
    return true;
}

bool send_taken(int fd) {
    std::uint8_t taken = 1;
    return transfer(fd, &taken, 1, true);
}

bool receive_taken(int fd) {
    std::uint8_t taken = 0;
    return transfer(fd, &taken, 1, false) && taken == 1;
}

std::optional<std::vector<std::uint8_t>> receive_message(int fd, std::uint64_t limit) {
    std::uint64_t size = 0;
    if (!transfer(fd, reinterpret_cast<std::uint8_t*>(&size), sizeof size, false) || size > limit)
        return std::nullopt;
    std::vector<std::uint8_t> message(size);
    if (!transfer(fd, message.data(), message.size(), false))
        return std::nullopt;
    return message;
}

} // namespace wire

namespace {

// The memory that the host may take beyond what it holds of the caller's process when it starts: half of
// the machine's. librsvg lays out whatever a document holds (a text of 30 MB took 7.5 GB before it
// failed), and the machine's memory is shared with everything else on it; past the bound an allocation
// fails in the host at once, which fails the drawing, and the next document starts a new host. The
// sanitizers reserve address space of their own as they go, so their builds set no bound.
void bound_memory() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0)
        return;
    rlim_t held = 0; // the data of the caller's process, in kB as /proc writes it
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned long long kb = 0;
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "VmData: %llu kB", &kb) == 1)
                held = rlim_t(kb) * 1024;
        std::fclose(status);
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_DATA, &limit) != 0)
        return;
    const rlim_t bound = held + rlim_t(pages) / 2 * rlim_t(page);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > bound) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? bound : std::min(bound, limit.rlim_max);
        setrlimit(RLIMIT_DATA, &limit);
    }
#endif
}

// The child's start: nothing of the caller's process is left open in it but its socket and stderr, where
// the libraries' warnings go as before.
[[noreturn]] void start_child(int fd) {
    int kept = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (kept < 0)
        _exit(1);
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
    }
    if (kept > 3)
        close_range(3, unsigned(kept) - 1, 0);
    close_range(unsigned(kept) + 1, ~0U, 0);
    // A terminal's interrupt reaches the whole process group; the host ends with its caller instead.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGTERM})
        signal(s, SIG_DFL);      // the caller's fault handlers report on a process that isn't this one
    set_svg_pixbuf_loader(true); // librsvg reads SVG images inside documents through it
    bound_memory();
    serve_host(kept);
}

std::string describe(std::optional<int> end) {
    if (!end)
        return "lost";
    const int status = *end;
    if (WIFSIGNALED(status))
        return strsignal(WTERMSIG(status));
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    return "lost";
}

class DrawingHost {
public:
    ~DrawingHost() {
        if (m_fd >= 0)
            close(m_fd);
    }

    // The answer to `request`; `what` begins the message of the error when the host dies on it. With
    // `follows`, an answer Ok is followed by a second one (see host_protocol.h), which `follows` then
    // names for follow_up().
    Bytes call(const Bytes& request, const std::string& what, bool format_error,
               std::uint64_t* follows = nullptr) {
        std::lock_guard<std::mutex> lock(m_mutex);
        drop_follow_up();
        if (m_fd < 0 || m_owner != getpid())
            start();
        try {
            if (!handed(request)) {
                // The host ended before it took the request (killed from outside while it waited, say):
                // it is replaced once, and the request handed to the new one.
                stop();
                start();
                if (!handed(request))
                    fail(what, format_error);
            }
            std::optional<Bytes> answer = wire::receive_message(m_fd, host::max_message);
            if (!answer)
                fail(what, format_error);
            if (follows != nullptr && !answer->empty() && (*answer)[0] == host::Ok)
                *follows = m_follow_up = ++m_answers;
            return std::move(*answer);
        } catch (const ManagedError&) {
            throw;
        } catch (...) {
            abandon();
            throw;
        }
    }

    // The answer that followed the one call() named `answer`; nothing when another exchange took its
    // place (in another thread, or in this process's parent).
    std::optional<Bytes> follow_up(std::uint64_t answer, const std::string& what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (answer == 0 || answer != m_follow_up || m_fd < 0 || m_owner != getpid())
            return std::nullopt;
        m_follow_up = 0;
        try {
            std::optional<Bytes> followed = wire::receive_message(m_fd, host::max_message);
            if (!followed)
                fail(what, false);
            return followed;
        } catch (const ManagedError&) {
            throw;
        } catch (...) {
            abandon();
            throw;
        }
    }

private:
    // Failed with an exchange half done (no room for an answer, say): what is left of it in the socket
    // would be read as the next answer, so the host goes.
    void abandon() {
        kill(m_pid, SIGKILL);
        stop();
    }

    // Reads past an answer that follows another and that nobody took: the next answer is then the next
    // request's. A host that died making it, or one whose answer can't be held, is replaced.
    void drop_follow_up() {
        if (m_follow_up == 0)
            return;
        m_follow_up = 0;
        if (m_fd < 0 || m_owner != getpid())
            return;
        try {
            if (wire::receive_message(m_fd, host::max_message))
                return;
            stop();
        } catch (...) {
            abandon();
        }
    }

    void start() {
        if (m_fd >= 0 && m_owner != getpid())
            close(m_fd); // the host of the process this one was forked from
        m_fd = -1;
        m_follow_up = 0;
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            throw InvalidOperation("The drawing host can't be started: " + std::string(strerror(errno)));
        // Where a standard stream was closed, a socket would take its number and receive what the
        // libraries write to it.
        for (int& end : fds)
            if (end <= 2) {
                int moved = fcntl(end, F_DUPFD_CLOEXEC, 3);
                if (moved >= 0) {
                    close(end);
                    end = moved;
                }
            }
        pid_t pid = fork();
        if (pid < 0) {
            int error = errno;
            close(fds[0]);
            close(fds[1]);
            throw InvalidOperation("The drawing host can't be started: " + std::string(strerror(error)));
        }
        if (pid == 0) {
            close(fds[0]);
            start_child(fds[1]);
        }
        close(fds[1]);
        m_fd = fds[0];
        m_pid = pid;
        m_owner = getpid();
    }

    // Sends `request`; true once the host says it has taken it whole.
    bool handed(const Bytes& request) {
        return wire::send_message(m_fd, request) && wire::receive_taken(m_fd);
    }

    // Closes the host's socket and collects it; its wait status, none when the caller's process collected
    // it first (SIGCHLD ignored, or a handler of its own that waits for every child).
    std::optional<int> stop() {
        close(m_fd);
        m_fd = -1;
        int status = 0;
        pid_t collected;
        while ((collected = waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (collected != m_pid)
            return std::nullopt;
        return status;
    }

    [[noreturn]] void fail(const std::string& what, bool format_error) {
        std::string message = what + ": the drawing engine failed on it (" + describe(stop()) + ").";
        if (format_error)
            throw FormatError(message);
        throw InvalidOperation(message);
    }

    std::mutex m_mutex;
    int m_fd = -1;
    pid_t m_pid = -1, m_owner = -1;
    std::uint64_t m_answers = 0;   // the answers that others follow, counted
    std::uint64_t m_follow_up = 0; // the one whose follower is still to be read, if any
};

DrawingHost& drawing_host() {
    static DrawingHost host;
    return host;
}

// The caller's working folder goes with each request: relative bases and references are read from it.
std::string working_folder() {
    std::string folder(256, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder;
}

wire::Writer request(host::Op op, const HostedSvg& image) {
    wire::Writer out;
    out.put(op).text(working_folder()).text(image.data()).text(image.base()).texts(image.font_folders());
    return out;
}

// The answer's content after its status; the host's error, thrown again, when it failed.
wire::Reader open_answer(const Bytes& answer) {
    wire::Reader in(answer);
    if (in.get<std::uint8_t>() == host::Ok)
        return in;
    std::string type = in.text(), message = in.text();
    if (in.failed())
        throw InvalidOperation("The drawing host gave a broken answer.");
    throw ManagedError(type, message);
}

// The drawing in a drawing's answer.
HostDrawing drawing_of(const Bytes& answer) {
    wire::Reader in = open_answer(answer);
    HostDrawing drawing;
    const auto kind = in.get<std::uint8_t>();
    drawing.kind = HostDrawing::Kind(kind);
    drawing.scale = in.get<std::int32_t>();
    drawing.data = in.bytes();
    drawing.links = in.bytes();
    if (in.failed() || kind > std::uint8_t(HostDrawing::Kind::Svg) || drawing.scale < 1 ||
        drawing.scale > host::max_scale)
        throw InvalidOperation("The drawing host gave a broken answer.");
    return drawing;
}

} // namespace

std::unique_ptr<HostedSvg> host_load(std::string_view data, const std::string& base,
                                     const std::vector<std::string>& font_folders,
                                     std::optional<cairo_antialias_t> whole) {
    auto image = std::make_unique<HostedSvg>(data, base, font_folders);
    wire::Writer out = request(host::Measure, *image);
    out.put<std::uint8_t>(whole.has_value()).put(std::int32_t(whole.value_or(CAIRO_ANTIALIAS_DEFAULT)));
    std::uint64_t follows = 0;
    Bytes answer =
        drawing_host().call(out.bytes(), "The SVG document can't be read", true, whole ? &follows : nullptr);
    wire::Reader in = open_answer(answer);
    double width = in.get<double>(), height = in.get<double>();
    if (in.failed())
        throw InvalidOperation("The drawing host gave a broken answer.");
    image->set_size(width, height);
    if (whole)
        image->set_whole_drawing(follows, *whole);
    return image;
}

HostDrawing host_draw(const HostedSvg& image, const Rect& viewport, const HostTarget& target) {
    const std::string what = "The SVG document can't be drawn";
    // The drawing that followed the measure, when it is the one asked for.
    if (image.whole_drawing() != 0 && viewport.x == 0 && viewport.y == 0 && viewport.width == image.width() &&
        viewport.height == image.height() &&
        host::same_target(target, host::whole_drawing_target(image.width(), image.height(),
                                                             image.whole_drawing_antialias())))
        if (std::optional<Bytes> answer = drawing_host().follow_up(image.whole_drawing(), what))
            return drawing_of(*answer);
    wire::Writer out = request(host::Draw, image);
    out.put(viewport.x).put(viewport.y).put(viewport.width).put(viewport.height);
    host::write_target(out, target);
    return drawing_of(drawing_host().call(out.bytes(), what, false));
}

} // namespace pexalo::standin::render

// The runner's files: input read in blocks with every read checked, and
// output that replaces its target safely (a new file of a unique name in the
// target's folder, created exclusively, written, flushed to the disk and
// renamed over the target) or goes to standard output.
#ifndef BNLDEV_RUNNER_FILE_IO_H
#define BNLDEV_RUNNER_FILE_IO_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// What tells a regular file's contents changed: its identity, size and
// times of modification and change, to the nanosecond where the system
// keeps them.
struct FileState {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_s = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_s = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileState& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified_s == o.modified_s &&
           modified_ns == o.modified_ns && changed_s == o.changed_s && changed_ns == o.changed_ns;
  }
  bool operator!=(const FileState& o) const { return !(*this == o); }
};

// A file's state by its name (following links, as opening it does), or
// nothing where it cannot be read or is not a regular file.
std::optional<FileState> file_state(const std::string& path);

// An error naming `shown` when the file at `path` is not in the state
// `before` (the words: "changed while it was read; nothing was written").
void check_same_file(const std::string& path, const std::string& shown, const FileState& before);

// Where the bytes of an input come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes; 0 only at the end. Throws InputError on a failed read.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// A text held in memory.
class TextSource : public ByteSource {
 public:
  explicit TextSource(const std::string& text) : text_(text) {}
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  const std::string& text_;
  std::size_t position_ = 0;
};

// A file, or standard input for "-". A folder or a file that cannot be
// opened is refused when it is opened; each read that fails is an error
// naming the file and the system's reason, never an end of file.
class InputFile : public ByteSource {
 public:
  explicit InputFile(const std::string& name);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::size_t read(char* buffer, std::size_t size) override;
  // The name messages use: the file's, or "standard input".
  const std::string& name() const { return name_; }
  // A regular file's size; nothing for standard input, a pipe or a device.
  std::optional<std::uint64_t> regular_size() const { return size_; }
  // Back to the first byte; only for regular files.
  void rewind();
  // An error naming the file if it changed since it was opened: its size,
  // modification or change time, or the file its name leads to (rewritten
  // in place, or replaced). Nothing for standard input, a pipe or a device.
  void check_unchanged() const;

  // An input that is not a regular file (standard input, a pipe) copied to
  // a file of its own, so that it can be counted and then read: a file of a
  // unique name in the system's temporary folder, created exclusively with
  // the ending signals held off, and removed from the folder before they
  // are let through again, so that no exit, kill -9 included, leaves it
  // behind. `copied` sees every block. Messages name the source.
  static std::unique_ptr<InputFile> spool(
      InputFile& source, const std::function<void(const char*, std::size_t)>& copied);

 private:
  InputFile(int fd, std::string name, std::uint64_t size);

  int fd_ = -1;
  bool owned_ = false;
  std::string name_;
  std::string path_;  // the name as given, for check_unchanged
  std::optional<std::uint64_t> size_;
  std::optional<FileState> state_;  // a regular file's, when it was opened
};

// The system's temporary folder for standard input's copy and standard
// output's table: TMPDIR where it names a folder, else /tmp (never the
// current folder, also when TMPDIR is empty or names a file).
std::string temporary_folder();

// From here on, every signal that ends the process and can be caught says
// on standard error which one ended the run and what was left, and removes
// the output's temporary file, before the process ends by it.
void handle_signals();

// The memory the system can give this process without swapping, in bytes,
// where it says; nothing where it cannot tell.
std::optional<std::uint64_t> available_memory();

// What a file that is not a regular file is, for messages: "a FIFO", "a
// character device", ...
std::string file_kind(unsigned mode);

// Refuses an output target that bnlrun will not replace: a symbolic link
// (the link would be replaced by a file, or a file elsewhere written
// through it), anything but a regular file (a device, a FIFO, a folder),
// and, unless `force`, a write-protected file (one this user may not write
// to, as cp and the shell's > see it; for the superuser, a file with no
// write permission bit at all). Standard output ("-") takes every stream.
void check_output_target(const std::string& target, bool force);

// The output of one run. To standard output for "-", kept until commit()
// in a file that no exit leaves behind (as standard input's spool), so
// that a run that fails writes nothing there; otherwise to a new file of a unique name beside the
// target, which commit() flushes to the disk and renames over the target (keeping the target's
// permission bits), so the target is either its old self or the whole new table. An output
// destroyed uncommitted removes its file, and so does every signal that ends the process and can be
// caught; kill -9 leaves it behind under its name .bnlrun-XXXXXX. `force` as for
// check_output_target.
class Output {
 public:
  explicit Output(const std::string& target, bool force = false);
  // An output into memory, appended to `text`, named `name` in messages;
  // commit() only flushes. For the fuzz targets, which must not write files.
  Output(std::string* text, const std::string& name);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(const char* bytes, std::size_t size) {
    if (size > buffer_.size() - used_) {
      write_through(bytes, size);
      return;
    }
    std::copy(bytes, bytes + size, buffer_.data() + used_);
    used_ += size;
  }
  void commit();
  // The name messages use.
  const std::string& name() const { return name_; }

 private:
  void write_through(const char* bytes, std::size_t size);
  void flush();
  void copy_spool_to_standard_output();
  // The name of what is written to, for messages.
  std::string writing_name() const;
  void discard() noexcept;

  std::string target_;
  std::string name_;
  std::string temporary_;       // empty for standard output
  std::string temporary_base_;  // its name in its folder
  int folder_fd_ = -1;          // its folder, held open
  std::string spool_folder_;    // where standard output's table is kept
  std::string* memory_ = nullptr;
  int fd_ = -1;
  int spool_fd_ = -1;  // standard output's table until commit()
  bool committed_ = false;
  // The target's permission bits and owner, when it exists.
  bool target_exists_ = false;
  unsigned target_mode_ = 0;
  long long target_uid_ = -1;
  long long target_gid_ = -1;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// Bytes kept aside in a file of a unique name in the system's temporary
// folder (made and removed from the folder as standard input's copy is, so
// that no exit leaves it behind), then copied to an output: for a file
// whose start is known only once the rest of it has been written.
class Spool {
 public:
  // `purpose` names what the bytes are for in messages.
  explicit Spool(const std::string& purpose);
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  void write(const char* bytes, std::size_t size);
  // Every byte written, in order, to `out`; the spool is then closed.
  void copy_to(Output& out);

 private:
  void flush();

  std::string name_;
  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace runner

#endif

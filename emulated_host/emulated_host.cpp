/*
 * Stands in for the host a plug-in runs under: it opens the plug-in's library, hands it a record
 * of function pointers, and answers the requests the plug-in makes through them. Plugin::call
 * resolves the column names, gathers the call's state in an ActiveCall and points the global
 * `active` at it while stata_call runs, because the record's entries take no context argument.
 * Reads and stores go either to a Dataset held whole or to a StreamedTable, whose window of rows
 * slides forward over a RowSource. Refused requests, injected failures and source errors are kept
 * in the call's state, and none of them is thrown through the plug-in's own frames.
 */
#include "emulated_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host_record.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#if defined(BNLDEV_HAVE_MACHO_LOADER)
#include <mutex>

#include "macho_image.h"
#endif

namespace emulated_host {

namespace {

// The code a read or store returns when the host cannot give the cell, whether the request itself
// was out of bounds or the streamed table's source has failed.
constexpr std::int32_t refused_request_code = 498;

// --- the platform's library loader, or the Mach-O loader for a macOS
// plug-in (chosen by the file's first bytes) ---

#if defined(BNLDEV_HAVE_MACHO_LOADER)
// A handle is either the platform's or one of these; the Mach-O images are
// told apart by their address. Plug-ins may be loaded, used and closed from
// several threads at once (one per thread), as dlopen allows.
struct MachoImages {
  std::mutex lock;
  // Held by pointer, so that growth of the vector leaves each image at its address, which is the
  // handle the callers keep.
  std::vector<std::unique_ptr<macho::Image>> images;
};

// The registry is built on first use, so it is ready even if a plug-in is loaded while other
// statics are still being initialised.
MachoImages& macho_images() {
  static MachoImages registry;
  return registry;
}

// Tells the two kinds of handle apart by comparing addresses only; a platform handle is never
// dereferenced and gives nullptr. The lock covers the search, not the use of the result, so a
// caller must not close a handle that another thread is still using.
macho::Image* as_macho(void* handle) {
  MachoImages& registry = macho_images();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (const auto& image : registry.images) {
    if (image.get() == handle) return image.get();
  }
  return nullptr;
}
#endif

// Returns nullptr with `error` filled in on failure; on success `error` is left as it was. The
// first bytes decide the loader, so a Mach-O file that fails to load is reported as such and not
// tried again with the platform's loader.
void* open_library(const std::string& path, std::string& error) {
#if defined(BNLDEV_HAVE_MACHO_LOADER)
  if (macho::is_macho_file(path)) {
    try {
      // The image is built before the lock is taken: a slow load does not hold up other threads,
      // and a LoadError leaves the registry untouched.
      auto image = std::make_unique<macho::Image>(path);
      MachoImages& registry = macho_images();
      std::lock_guard<std::mutex> guard(registry.lock);
      registry.images.push_back(std::move(image));
      return registry.images.back().get();
    } catch (const macho::LoadError& e) {
      error = std::string("Mach-O loader: ") + e.what();
      return nullptr;
    }
  }
#endif
#if defined(_WIN32)
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  }
  return reinterpret_cast<void*>(module);
#else
  // RTLD_NOW resolves every function reference here, so a missing one fails the load and not a
  // later call; RTLD_LOCAL keeps the plug-in's symbols from satisfying those of libraries loaded
  // after it.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror may return null, and a std::string must not be assigned from a null pointer.
    const char* message = dlerror();
    error = message != nullptr ? message : "dlopen failed";
  }
  return handle;
#endif
}

// Looks the name up with whichever loader opened the handle, so the Mach-O test must come first:
// the platform's functions would not know an image's address.
void* find_symbol(void* handle, const char* name) {
#if defined(BNLDEV_HAVE_MACHO_LOADER)
  if (macho::Image* image = as_macho(handle)) {
    return image->symbol(name);
  }
#endif
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
  return dlsym(handle, name);
#endif
}

// Takes a Mach-O image out of the registry under the lock and lets it be destroyed after the lock
// is released. A handle not found there belongs to the platform's loader.
void close_library(void* handle) {
#if defined(BNLDEV_HAVE_MACHO_LOADER)
  {
    MachoImages& registry = macho_images();
    // Declared outside the locked block so that it outlives the guard; declared inside, after the
    // guard, the image would be unmapped with the lock still held.
    std::unique_ptr<macho::Image> closing;
    {
      std::lock_guard<std::mutex> guard(registry.lock);
      for (auto it = registry.images.begin(); it != registry.images.end(); ++it) {
        if (it->get() == handle) {
          closing = std::move(*it);
          registry.images.erase(it);
          break;
        }
      }
    }
    if (closing) return;  // unmapped here, outside the lock
  }
#endif
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle));
#else
  dlclose(handle);
#endif
}

// --- the call in progress, which the record's entries act on ---

struct ActiveCall {
  Dataset* data;            // the whole table, or nullptr
  StreamedTable* streamed;  // or a streamed one
  const CallRequest* request;
  CallResult* result;
  std::uint32_t first_number;  // of the table's first observation
  std::uint32_t rows;
  // For a streamed table these are all null and only the vector's size counts, as the bound for
  // variable numbers.
  std::vector<double*> variables;  // the variable list: each variable's values
  const double* if_values;         // the selection column, or nullptr
  // A streamed table's columns of the variable list and of the selection.
  std::vector<std::size_t> streamed_variables;
  std::optional<std::size_t> streamed_if;
  // Both ends are inclusive, so a first above the last selects nothing.
  std::uint32_t first;  // the call's range
  std::uint32_t last;
  bool record_calls;
  // Lets the frequent reads and stores skip the search through the failures when there are none.
  bool has_failures;
  // What the streamed table's source threw; the call's entries fail from
  // then on.
  std::exception_ptr source_error;
};

// Set by perform just before stata_call and cleared just after. One pointer serves the whole
// process, so a second call must not begin before the first has returned.
ActiveCall* active = nullptr;

// Every entry that needs the call comes through here. A request made while no call is running,
// from pginit for example, ends the process, since there is no result to report it in.
ActiveCall& current() {
  if (active == nullptr) {
    std::fprintf(stderr, "emulated host: the plug-in called the host outside a call\n");
    std::abort();
  }
  return *active;
}

// The entries call this before they check anything, so the list also shows requests that are then
// refused or made to fail.
void record(ActiveCall& call, const HostCall& host_call) {
  if (call.record_calls) {
    call.result->calls.push_back(host_call);
  }
}

// The code of the first failure that matches operation, variable and observation together, or
// nothing. The entries ask before they touch the cell, so an injected failure neither changes data
// nor counts as a read or store.
std::optional<std::int32_t> injected_code(const ActiveCall& call, Operation operation,
                                          std::int32_t variable, std::uint32_t observation) {
  if (!call.has_failures) {
    return std::nullopt;
  }
  for (const InjectedFailure& failure : call.request->failures) {
    if (failure.operation == operation && failure.variable == variable &&
        failure.observation == observation) {
      return failure.code;
    }
  }
  return std::nullopt;
}

// Words the violation by its cause. A variable in the list and a row inside the table leave one
// possibility, a row the streamed window has already passed, since a whole dataset would have
// given that cell.
void refuse(ActiveCall& call, const char* what, std::int32_t variable, std::uint32_t observation) {
  if (variable < 1 || static_cast<std::size_t>(variable) > call.variables.size()) {
    call.result->violations.push_back(std::string(what) + " of variable " +
                                      std::to_string(variable) + ", not in the variable list");
  } else if (observation - call.first_number < call.rows) {
    call.result->violations.push_back(std::string(what) + " at observation " +
                                      std::to_string(observation) +
                                      ", behind the rows the host holds");
  } else {
    call.result->violations.push_back(std::string(what) + " at observation " +
                                      std::to_string(observation) + ", outside the dataset");
  }
}

// A streamed table's cell; nullptr behind the window, or once its source
// has failed (the error kept for Plugin::call to throw).
double* streamed_cell(ActiveCall& call, std::size_t column, std::uint32_t row) {
  // After a failure the source is not asked again, so the first exception is the one kept and the
  // table is not advanced from a half-finished step.
  if (call.source_error) {
    return nullptr;
  }
  try {
    return call.streamed->cell(column, row);
  } catch (...) {
    call.source_error = std::current_exception();
    return nullptr;
  }
}

// The cell of a variable at an observation, or nullptr (and a violation)
// for a variable outside the list or an observation outside the dataset.
double* cell(ActiveCall& call, const char* what, std::int32_t variable, std::uint32_t observation) {
  // Variable 0 and below wrap to indices beyond the list; observations
  // below the first number wrap to rows beyond the dataset.
  const std::uint32_t index = static_cast<std::uint32_t>(variable) - 1U;
  // With a first number of 1, observation 0 gives row 4294967295, which the single test against
  // `rows` rejects along with rows past the end.
  const std::uint32_t row = observation - call.first_number;
  if (index < call.variables.size() && row < call.rows) {
    if (call.streamed == nullptr) {
      return call.variables[index] + row;
    }
    // The streamed case must be taken before the variable's pointer is used, because that pointer
    // is null here.
    if (double* const target = streamed_cell(call, call.streamed_variables[index], row)) {
      return target;
    }
    // A failed source is no fault of the plug-in's request, so it adds no violation.
    if (call.source_error) {
      return nullptr;
    }
  }
  refuse(call, what, variable, observation);
  return nullptr;
}

// --- the record's entries ---

host_bool host_is_missing_value(double value) {
  record(current(), {Operation::is_missing_value, 0, 0, value});
  return is_missing(value) ? 1 : 0;
}

std::int32_t host_store_value(std::int32_t variable, std::int32_t observation, double value) {
  ActiveCall& call = current();
  // Observation numbers above 2^31 - 1 arrive as negative values; the cast restores them. For
  // example, -1 stands for observation 4294967295.
  const auto obs = static_cast<std::uint32_t>(observation);
  record(call, {Operation::store_value, variable, obs, value});
  if (const auto code = injected_code(call, Operation::store_value, variable, obs)) {
    return *code;
  }
  double* const target = cell(call, "store", variable, obs);
  if (target == nullptr) {
    // Also when the streamed table's source failed: the call ends, and
    // Plugin::call throws the source's error.
    return refused_request_code;
  }
  *target = value;
  ++call.result->stores;
  return 0;
}

// Answers 1 for an observation inside the call's range and the table whose selection value is
// neither zero nor missing. There is no error code to return here, so a row behind the window, or
// a failed source, answers 0.
host_bool host_observation_selected(std::int32_t observation) {
  ActiveCall& call = current();
  const auto obs = static_cast<std::uint32_t>(observation);
  record(call, {Operation::observation_selected, 0, obs, 0.0});
  const std::uint32_t row = obs - call.first_number;
  // The test against `rows` is needed as well as the range, because a requested range is not
  // checked against the table and may reach past its end.
  if (obs < call.first || obs > call.last || row >= call.rows) {
    return 0;
  }
  double condition = 0.0;
  if (call.streamed != nullptr) {
    // Without a selection column the answer comes without fetching a cell, so the test alone does
    // not move the window.
    if (!call.streamed_if) {
      return 1;
    }
    const double* const value = streamed_cell(call, *call.streamed_if, row);
    if (value == nullptr) {
      if (!call.source_error) {
        call.result->violations.push_back("selection test at observation " + std::to_string(obs) +
                                          ", behind the rows the host holds");
      }
      return 0;
    }
    condition = *value;
  } else if (call.if_values == nullptr) {
    return 1;
  } else {
    condition = call.if_values[row];
  }
  return condition != 0.0 && !is_missing(condition) ? 1 : 0;
}

std::int32_t host_first_observation() {
  ActiveCall& call = current();
  record(call, {Operation::first_observation});
  return static_cast<std::int32_t>(call.first);
}

std::int32_t host_last_observation() {
  ActiveCall& call = current();
  record(call, {Operation::last_observation});
  return static_cast<std::int32_t>(call.last);
}

std::int32_t host_variable_count() {
  ActiveCall& call = current();
  record(call, {Operation::variable_count});
  return static_cast<std::int32_t>(call.variables.size());
}

int host_show_text(const char* text) {
  ActiveCall& call = current();
  record(call, {Operation::show_text});
  // Texts are appended as they come, with no separator or line break added.
  call.result->shown_text += text;
  return 0;
}

std::int32_t host_read_value(std::int32_t variable, std::int32_t observation, double* value) {
  ActiveCall& call = current();
  const auto obs = static_cast<std::uint32_t>(observation);
  record(call, {Operation::read_value, variable, obs});
  if (const auto code = injected_code(call, Operation::read_value, variable, obs)) {
    return *code;
  }
  const double* const source = cell(call, "read", variable, obs);
  if (source == nullptr) {
    return refused_request_code;
  }
  *value = *source;
  ++call.result->reads;
  return 0;
}

// Fills every entry the plug-in has no business calling. Calling it ends
// the process with a message, which fails any test loudly.
void forbidden_entry() {
  std::fprintf(stderr,
               "emulated host: the plug-in called an entry of the host record "
               "that it must not use\n");
  std::abort();
}

// Builds the record with each slot filled, so that an entry the host does not offer stops the
// process with a message instead of jumping through a null pointer.
std::unique_ptr<host_record> make_record() {
  auto rec = std::make_unique<host_record>();
  // Every pointer-sized entry first gets the forbidden function, then the
  // entries the plug-in uses are filled in over it.
  auto* entries = reinterpret_cast<host_filler*>(rec.get());
  for (std::size_t i = 0; i < sizeof(host_record) / sizeof(host_filler); ++i) {
    entries[i] = reinterpret_cast<host_filler>(&forbidden_entry);
  }
  // This slot holds a value, not a function, so it must be set after the fill, which wrote
  // function addresses over it too.
  rec->missing_value = system_missing();
  rec->is_missing_value = &host_is_missing_value;
  rec->store_value = &host_store_value;
  rec->observation_selected = &host_observation_selected;
  rec->first_observation = &host_first_observation;
  rec->last_observation = &host_last_observation;
  rec->variable_count = &host_variable_count;
  rec->show_text = &host_show_text;
  rec->read_value = &host_read_value;
  return rec;
}

// Copies the plug-in to a new name in the temporary directory, because a loader asked for a file
// it already has open hands back the same instance, statics included. The extension is kept.
std::string fresh_copy_of(const std::string& path) {
  namespace fs = std::filesystem;
  static unsigned counter = 0;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path source(path);
  std::error_code error;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const fs::path target =
        fs::temp_directory_path() / ("bnldev-instance-" + std::to_string(stamp) + "-" +
                                     std::to_string(++counter) + source.extension().string());
    // copy_file does not overwrite an existing file: a name already taken is reported as
    // file_exists and the next counter value is tried. Any other error ends the loop at once.
    if (fs::copy_file(source, target, error)) {
      return target.string();
    }
    if (error != std::errc::file_exists) {
      break;
    }
  }
  throw LoadError("cannot copy plug-in " + path + ": " + error.message());
}

}  // namespace

// --- Dataset ---

Dataset::Dataset(std::uint32_t rows, std::uint32_t first_number)
    : rows_(rows), first_number_(first_number) {
  // Checks that the last number, first_number + rows - 1, fits in 32 bits, rearranged so that the
  // check cannot overflow. With first_number 4294967295, one row passes (0 > 0 is false) and two
  // rows throw (1 > 0).
  if (first_number == 0 || (rows > 0 && rows - 1 > UINT32_MAX - first_number)) {
    throw std::invalid_argument("observation numbers must lie from 1 to 2^32 - 1");
  }
}

void Dataset::add_column(const std::string& name, std::vector<double> values) {
  if (index_.count(name) != 0) {
    throw std::invalid_argument("duplicate column name " + name);
  }
  if (values.empty()) {
    values.assign(rows_, system_missing());
  }
  if (values.size() != rows_) {
    throw std::invalid_argument("column " + name + " has " + std::to_string(values.size()) +
                                " values for " + std::to_string(rows_) + " rows");
  }
  // The size of `names_` before the push is the new column's number, so this must come first.
  index_.emplace(name, names_.size());
  names_.push_back(name);
  values_.push_back(std::move(values));
}

std::optional<std::size_t> Dataset::column_index(const std::string& name) const {
  const auto found = index_.find(name);
  if (found == index_.end()) {
    return std::nullopt;
  }
  return found->second;
}

const std::vector<double>& Dataset::column(const std::string& name) const {
  const auto index = column_index(name);
  if (!index) {
    throw std::invalid_argument("no column " + name);
  }
  return values_[*index];
}

const char* operation_name(Operation operation) {
  switch (operation) {
    case Operation::variable_count:
      return "variable_count";
    case Operation::first_observation:
      return "first_observation";
    case Operation::last_observation:
      return "last_observation";
    case Operation::observation_selected:
      return "observation_selected";
    case Operation::read_value:
      return "read_value";
    case Operation::store_value:
      return "store_value";
    case Operation::is_missing_value:
      return "is_missing_value";
    case Operation::show_text:
      return "show_text";
  }
  return "?";
}

// --- Plugin ---

Plugin::Plugin(const std::string& path, bool fresh_instance) : record_(make_record()) {
  const std::string file = fresh_instance ? fresh_copy_of(path) : path;
  if (fresh_instance) {
    copied_file_ = file;
  }
  std::string error;
  handle_ = open_library(file, error);
  if (handle_ == nullptr) {
    throw LoadError("cannot load plug-in " + path + ": " + error);
  }
  using pginit_function = std::int32_t (*)(host_record*);
  auto* pginit = reinterpret_cast<pginit_function>(find_symbol(handle_, "pginit"));
  stata_call_ = reinterpret_cast<int (*)(std::int32_t, char**)>(find_symbol(handle_, "stata_call"));
  if (pginit == nullptr || stata_call_ == nullptr) {
    // Closed by hand because a constructor that throws does not get its destructor run.
    close_library(handle_);
    throw LoadError("plug-in " + path + " does not export pginit and stata_call");
  }
  // pginit answers with the interface version the plug-in was written for,
  // the major version in the low 16 bits and the minor in the high 16. This
  // host lays out interface 2.0's record and, as the host of that version,
  // loads plug-ins of 2.0 alone: one of 1.0 or 3.0 would read a record of
  // another shape.
  const std::int32_t version = pginit(record_.get());
  if (version != interface_version) {
    close_library(handle_);
    // Unsigned, so that the shift brings in zeros. A return of 65538 (0x00010002) is reported as
    // version 2.1.
    const auto bits = static_cast<std::uint32_t>(version);
    throw LoadError("pginit of plug-in " + path + " announces interface version " +
                    std::to_string(bits & 0xffffu) + "." + std::to_string(bits >> 16) +
                    " (returned " + std::to_string(version) +
                    "); this host offers interface 2.0 (2)");
  }
}

Plugin::~Plugin() {
  // The library is closed before its copy is removed, since Windows will not delete a file that is
  // loaded. The error_code form of remove keeps a failed removal from throwing out of the
  // destructor.
  close_library(handle_);
  if (!copied_file_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(copied_file_, ignored);
  }
}

void* Plugin::symbol(const char* name) const { return find_symbol(handle_, name); }

namespace {

void check_failures(const CallRequest& request) {
  for (const InjectedFailure& failure : request.failures) {
    // A failure that returns 0 would look like success to the plug-in while
    // the store or read did not happen.
    if (failure.code == 0) {
      throw std::invalid_argument("an injected failure of " +
                                  std::string(operation_name(failure.operation)) +
                                  " needs a non-zero code");
    }
  }
}

// Sets up what both kinds of call share. The state points at the request and result, so both must
// outlive it. The default range is the whole table: 10 rows from 1 give 1 to 10, and 0 rows give 1
// to 0, which selects nothing.
ActiveCall call_on(const CallRequest& request, CallResult& result, std::uint32_t first_number,
                   std::uint32_t rows) {
  // The values follow the order of ActiveCall's fields, several of which share a type, so a field
  // added or moved there must be added or moved here too.
  ActiveCall call{nullptr,
                  nullptr,
                  &request,
                  &result,
                  first_number,
                  rows,
                  {},
                  nullptr,
                  {},
                  std::nullopt,
                  first_number,
                  first_number + rows - 1,
                  request.record_calls,
                  !request.failures.empty(),
                  nullptr};
  if (request.in_range) {
    call.first = request.in_range->first;
    call.last = request.in_range->second;
  }
  return call;
}

// Makes the call: the arguments handed over as the host does, the plug-in's
// code and the refused requests in the result.
void perform(int (*stata_call)(std::int32_t, char**), ActiveCall& call) {
  // The host hands the arguments over as an array of modifiable texts.
  std::vector<std::vector<char>> texts;
  std::vector<char*> argv;
  for (const std::string& argument : call.request->arguments) {
    texts.emplace_back(argument.begin(), argument.end());
    // The plug-in gets its own terminated copy of each text, so writing into an argument leaves
    // the request unchanged.
    texts.back().push_back('\0');
  }
  for (auto& text : texts) {
    argv.push_back(text.data());
  }
  // The closing null is not counted in the argument count handed over below.
  argv.push_back(nullptr);

  active = &call;
  call.result->return_code =
      stata_call(static_cast<std::int32_t>(call.request->arguments.size()), argv.data());
  active = nullptr;
  // Thrown only now, with the plug-in returned and `active` cleared, so the exception crosses no
  // plug-in frame and the Plugin can take another call.
  if (call.source_error) {
    std::rethrow_exception(call.source_error);
  }
  for (const std::string& violation : call.result->violations) {
    std::fprintf(stderr, "emulated host: refused a %s\n", violation.c_str());
  }
}

// Turns a name that was not found into an exception before the plug-in is entered, so a misspelt
// request changes no data.
std::size_t column_of(const std::optional<std::size_t>& index, const std::string& name) {
  if (!index) {
    throw std::invalid_argument("variable " + name + " not found");
  }
  return *index;
}

}  // namespace

// Stores go straight into the dataset's columns, so those made before the plug-in returns an error
// code stay in place.
CallResult Plugin::call(Dataset& data, const CallRequest& request) {
  check_failures(request);
  CallResult result;
  ActiveCall call = call_on(request, result, data.first_number(), data.rows());
  call.data = &data;
  for (const std::string& name : request.variables) {
    call.variables.push_back(data.column_data(column_of(data.column_index(name), name)));
  }
  if (!request.if_column.empty()) {
    call.if_values =
        data.column_data(column_of(data.column_index(request.if_column), request.if_column));
  }
  perform(stata_call_, call);
  return result;
}

CallResult Plugin::call(StreamedTable& table, const CallRequest& request) {
  check_failures(request);
  CallResult result;
  // Observations of a streamed table are numbered from 1, so the row is the observation less 1.
  ActiveCall call = call_on(request, result, 1, table.rows());
  call.streamed = &table;
  for (const std::string& name : request.variables) {
    call.streamed_variables.push_back(column_of(table.column_index(name), name));
    call.variables.push_back(nullptr);  // the list's length, for the checks
  }
  if (!request.if_column.empty()) {
    call.streamed_if = column_of(table.column_index(request.if_column), request.if_column);
  }
  perform(stata_call_, call);
  return result;
}

// --- StreamedTable ---

StreamedTable::StreamedTable(RowSource& source, std::vector<std::string> names, std::uint32_t rows,
                             std::uint32_t window_rows)
    : source_(source),
      names_(std::move(names)),
      rows_(rows),
      window_rows_(std::max<std::uint32_t>(window_rows, 2)),
      values_(static_cast<std::size_t>(window_rows_) * names_.size()) {
  // The bound also keeps `start_ + held_` well within 32 bits.
  if (rows > INT32_MAX) {
    throw std::invalid_argument("a streamed table holds at most 2^31 - 1 observations");
  }
}

// A linear search, made once for each name of a call and not for each cell; of equal names the
// first is found.
std::optional<std::size_t> StreamedTable::column_index(const std::string& name) const {
  const auto found = std::find(names_.begin(), names_.end(), name);
  if (found == names_.end()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(found - names_.begin());
}

// Slides the window forward until it holds the row. With a window of 4 and a source that fills
// each request, asking for row 5 at the start reads rows 0 to 3, writes out 0 and 1, and reads 4
// and 5. Moving the window shifts the values, so a pointer from an earlier cell() may then show
// another row.
double* StreamedTable::cell_outside_window(std::size_t column, std::uint32_t row) {
  if (row < start_ || row >= rows_ || column >= names_.size()) {
    return nullptr;
  }
  while (row >= start_ + held_) {
    if (held_ == window_rows_) {
      // Rounds up the number written: of 5 rows, 3 go and 2 stay.
      write_oldest(held_ - held_ / 2);
    } else if (held_ > 1 && source_.full()) {
      // The source keeps as much as it may: every row but the newest goes.
      write_oldest(held_ - 1);
    }
    // The count is at least 1: the steps above leave room in the window, and the loop runs only
    // while rows up to the wanted one are unread.
    read_more(std::min(window_rows_ - held_, rows_ - (start_ + held_)));
  }
  // The row is now inside the window, so this takes the inline path and does not come back here.
  return cell(column, row);
}

// Hands the first `count` rows held to the source and moves the rest to the front. The source is
// called first, so if it throws, the window still holds those rows.
void StreamedTable::write_oldest(std::uint32_t count) {
  const std::size_t width = names_.size();
  source_.write_rows(values_.data(), count);
  std::copy(values_.begin() + static_cast<std::ptrdiff_t>(count * width),
            values_.begin() + static_cast<std::ptrdiff_t>(held_ * width), values_.begin());
  start_ += count;
  held_ -= count;
}

void StreamedTable::read_more(std::uint32_t count) {
  const std::size_t read =
      source_.read_rows(values_.data() + static_cast<std::size_t>(held_) * names_.size(), count);
  // A read of 0 rows would keep the callers' loops running for ever, and more than `count` would
  // mean values written past the space offered.
  if (read == 0 || read > count) {
    throw std::logic_error("a row source read " + std::to_string(read) + " rows of " +
                           std::to_string(count));
  }
  held_ += static_cast<std::uint32_t>(read);
  most_held_ = std::max(most_held_, held_);
}

// Writes what is held, then reads and writes the remainder a window at a time until every row has
// gone out. It leaves the window empty at the end of the table, so cells can no longer be reached.
void StreamedTable::finish() {
  for (;;) {
    if (held_ > 0) {
      write_oldest(held_);
    }
    if (start_ == rows_) {
      return;
    }
    read_more(std::min(window_rows_, rows_ - start_));
  }
}

}  // namespace emulated_host

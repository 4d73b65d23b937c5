#pragma once
// Shared libraries that the program loads from its own folder, and the rule for which
// files it trusts: a library runs with the user's rights, so only a file that nobody but
// the user (or root) could have put or changed there is loaded.
//
// A trusted library file is a regular file (not a link) named "NAME.so", NAME not
// beginning with a dot, directly in a trusted folder, owned by the user who runs the
// program or by root, and writable neither by its group nor by others. A trusted folder
// is a real folder (not a link) with the same owner and write rule. The file is checked
// again on the descriptor it is loaded from, so it cannot be swapped between the check
// and the load.

#include <memory>
#include <string>
#include <vector>

namespace tav {

struct LibraryFolderScan {
  bool folderTrusted = false;
  // The names of the trusted library files, in ascending byte order.
  std::vector<std::string> names;
  // Every other "*.so" entry of the folder with the reason it was passed over.
  struct Refusal {
    std::string name;
    std::string why;
  };
  std::vector<Refusal> refused;
};

// Reads the folder once. Nothing is loaded.
LibraryFolderScan ScanLibraryFolder(const std::string& folder);

class SharedLibrary {
 public:
  // Loads `folder`/`name`, binding every symbol at once; null (with the reason in
  // `error`) when the file is not trusted or cannot be loaded.
  static std::unique_ptr<SharedLibrary> Open(const std::string& folder, const std::string& name,
                                             std::string* error);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of an exported symbol, null when the library has none of that name.
  void* Symbol(const char* name) const;
  const std::string& Name() const { return name_; }

 private:
  SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  void* handle_;
  std::string name_;
};

}  // namespace tav

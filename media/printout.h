#pragma once
// Printout: the base of every printable document. The print loop (media/printer.h) hands
// it the page's device context once, asks it how many copies it wants, then for each
// pass (one per copy when the program makes the copies) draws its pages one after the
// other while it says it has another.
//
// The device context draws onto the page's bitmap at the printer's resolution, in device
// pixels until the printout sets a mapping of its own; the page is white when DrawPage
// is called.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class DeviceContext;
class Mapping;

// Puts back the mapping a printout found: its mode, its origins and, in the scaled
// modes, its extents.
void RestoreMapping(DeviceContext& dc, const Mapping& saved, int mode);

// What the job asks of the printout before it starts.
struct PrintJobInfo {
  int firstPage = 1, lastPage = 32767;
  int copies = 1;
  bool collate = true;
};

class Printout {
 public:
  // The title is kept to 32 characters; it names the job and its error messages.
  explicit Printout(const ByteString& title);
  virtual ~Printout() = default;
  Printout(const Printout&) = delete;
  Printout& operator=(const Printout&) = delete;

  const ByteString& Title() const { return title_; }

  virtual void SetPrintTarget(DeviceContext* dc, int pageWidth, int pageHeight);
  // Fills the job's copies; a page count other than 0 becomes the last page.
  virtual bool QueryPrintInfo(int* pageCount, PrintJobInfo* info);
  virtual void StartPrinting() {}
  virtual void StartDocumentPass(int firstPage, int lastPage) { (void)firstPage, (void)lastPage; }
  virtual bool HasPage(int page) { (void)page; return false; }
  virtual void DrawPage(int page) { (void)page; }
  virtual void EndDocumentPass() {}
  virtual void FinishPrinting() {}

 protected:
  DeviceContext* dc() const { return dc_; }
  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }

 private:
  ByteString title_;
  DeviceContext* dc_ = nullptr;
  int pageWidth_ = 0, pageHeight_ = 0;
};

}  // namespace tav

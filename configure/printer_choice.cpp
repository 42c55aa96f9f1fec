// configure/printer_choice.cpp: the printer types and the Printer entry.
#include "configure/printer_choice.h"

#include "configure/config_prompt.h"
#include "ui/entry_prompt.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

using namespace std::string_view_literals;

// An escape followed by a digit or a letter from A to F is split into two literals, because a hex
// escape takes in every hex digit after it: "\x1b2" would be read as the one value 1b2, while
// "\x1b" "2" gives two bytes. Each key letter must stay different from the others, since
// printerEntry takes the first match.
constexpr PrinterType kTypes[] = {
    {'E', "Epson  ", "\x1bP\x12"sv, "\x1bM"sv, "\x1bP\x0f"sv,
     "\x1b"
     "2"sv,
     "\x1b"
     "0"sv},
    {'P', "Proprinter", "\x12"sv, "\x1b:"sv, "\x12\x0f"sv,
     "\x1b"
     "2"sv,
     "\x1b"
     "0"sv},
    {'O', "Okidata", "\x1e"sv, "\x1c"sv, "\x1d"sv,
     "\x1b"
     "6"sv,
     "\x1b"
     "8"sv},
    {'M', "MPI    ", "\x1b^"sv, "\x1b]"sv, "\x1b_"sv,
     "\x1b"
     "2"sv,
     "\x1b"
     "0"sv},
    {'T', "Toshiba",
     "\x1b*2\x1b"
     "E12"sv,
     "\x1b*1\x1b"
     "E10"sv,
     "\x1b*0\x1b[\x1b"
     "E12"sv,
     "\x1bL08"sv, "\x1bL06"sv},
};

}  // namespace

std::span<const PrinterType> printerTypes() { return kTypes; }

void setPrinterType(Workspace& ws, const PrinterType& t) {
  ws.printerName = t.name;
  ws.cpi10Code = t.cpi10;
  ws.cpi12Code = t.cpi12;
  ws.cpi17Code = t.cpi17;
  ws.lpi6Code = t.lpi6;
  ws.lpi8Code = t.lpi8;
}

const PrinterType* printerTypeNamed(std::string_view name) {
  // The pointer returned leads into the constant table, so it stays valid for the whole run.
  for (const PrinterType& t : kTypes)
    if (t.name == name) return &t;
  return nullptr;
}

void printerEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  showConfigurePath(pc, "Printer");
  // A key that is neither a type's letter nor a way out changes nothing and brings the question up
  // again.
  for (;;) {
    ws.msgNo = msg::kPrinterType;
    const int key = askOneKey(pc, "");
    if (key == ws.keyEsc || key == ws.keyLeft || key == ws.keyEnter) return;
    for (const PrinterType& t : kTypes) {
      if (key == static_cast<unsigned char>(t.key)) {
        setPrinterType(ws, t);
        return;
      }
    }
  }
}

}  // namespace plix

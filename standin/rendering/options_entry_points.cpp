// Entry points of the rendering, image, PDF, XPS and canvas options, the PDF document information and
// encryption settings, and the constructors of the save options that the converter takes.
#include "standin/rendering/options.h"

#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin_api/svg.rendering.image/ImageRenderingOptions.h"
#include "standin_api/svg.rendering.image/TextOptions.h"
#include "standin_api/svg.rendering.pdf.encryption/PdfEncryptionInfo.h"
#include "standin_api/svg.rendering.pdf/PdfDocumentInfo.h"
#include "standin_api/svg.rendering.pdf/PdfRenderingOptions.h"
#include "standin_api/svg.rendering.skia/SkiaCanvasRenderingOptions.h"
#include "standin_api/svg.rendering.xps/XpsRenderingOptions.h"
#include "standin_api/svg.rendering/CssOptions.h"
#include "standin_api/svg.rendering/PageSetup.h"
#include "standin_api/svg.rendering/RenderingOptions.h"
#include "standin_api/svg.saving/ImageSaveOptions.h"
#include "standin_api/svg.saving/PdfSaveOptions.h"
#include "standin_api/svg.saving/XpsSaveOptions.h"

using namespace pexalo::standin;
using namespace pexalo::standin::rendering;

namespace {

// One class holds the fields of every output, so this helper serves the image, PDF, XPS and canvas
// properties alike, whatever type() the object reports.
std::shared_ptr<RenderingOptions> options_of(ClrHandle h) {
    return unwrap<RenderingOptions>(h);
}

// Objects made here differ only in the type they report; their fields start from the same
// defaults, such as PNG, LZW and a JPEG quality of 95. The type is held by reference for the
// object's whole life.
ClrHandle new_options(const TypeInfo& type) {
    return make_handle(std::make_shared<RenderingOptions>(type));
}

// Keeps an absent string apart from an empty one: no value goes out as an empty py::Value, while
// "" goes out as a string.
py::PyObj* optional_str(const std::optional<std::string>& value) {
    return value ? py::make_str(*value) : py::make_value(py::Value{});
}

// The check runs before anything is made, so a refused format leaves no object behind. What is
// stored is the enumeration's number, not the engine's format that image_format returns.
ClrHandle image_options(const TypeInfo& type, std::int32_t format) {
    image_format(format); // refuses values outside the enumeration
    auto options = std::make_shared<RenderingOptions>(type);
    options->image_format = format;
    return make_handle(options);
}

} // namespace

// Values of a string property of an options part: getter and setter in one go.
#define PEXALO_STRING_PROPERTY(Prefix, Class, Name, field)                                                   \
    extern "C" py::PyObj* Prefix##_get_##Name(ClrHandle self) {                                              \
        return guarded(#Class ".get_" #Name, kNoStr,                                                         \
                       [&] { return optional_str(unwrap<Class>(self)->field); });                            \
    }                                                                                                        \
    extern "C" void Prefix##_set_##Name(ClrHandle self, const PyStringArg* value) {                          \
        guarded(#Class ".set_" #Name,                                                                        \
                [&] { unwrap<Class>(self)->field = py::read_optional_string(*value); });                     \
    }

// A plain value property of the options themselves.
#define PEXALO_OPTION_PROPERTY(Prefix, Class, Name, Type, field)                                             \
    extern "C" Type Prefix##_get_##Name(ClrHandle self) {                                                    \
        return guarded(#Class ".get_" #Name, Type{}, [&] { return Type(options_of(self)->field); });         \
    }                                                                                                        \
    extern "C" void Prefix##_set_##Name(ClrHandle self, Type value) {                                        \
        guarded(#Class ".set_" #Name, [&] { options_of(self)->field = value; });                             \
    }

// --- RenderingOptions --------------------------------------------------------------------------------------

extern "C" ClrHandle pxs_720FCB04_RenderingOptions_ctor_000_RenderingOptions() {
    return guarded("RenderingOptions.ctor", ClrHandle{},
                   [] { return new_options(api::pexalo_ti_720FCB04_RenderingOptions()); });
}

// Hands out the CssOptions that the options hold, not a copy, so a media type set through the
// handle applies to these options.
extern "C" ClrHandle pxs_720FCB04_RenderingOptions_get_Css(ClrHandle self) {
    return guarded("RenderingOptions.get_Css", ClrHandle{},
                   [&] { return make_handle(options_of(self)->css); });
}

// The page set-up is shared in the same way: priority and sizing set through this handle change
// these options.
extern "C" ClrHandle pxs_720FCB04_RenderingOptions_get_PageSetup(ClrHandle self) {
    return guarded("RenderingOptions.get_PageSetup", ClrHandle{},
                   [&] { return make_handle(options_of(self)->page_setup); });
}

// The stored bytes are alpha, red, green and blue in that order; the last member of the colour is
// filled with 0, as nothing is stored for it.
extern "C" void pxs_720FCB04_RenderingOptions_get_BackgroundColor(ClrHandle self, ShlColorObject* out) {
    guarded("RenderingOptions.get_BackgroundColor", [&] {
        const auto& c = options_of(self)->background;
        *out = ShlColorObject{c[0], c[1], c[2], c[3], 0};
    });
}

// Alpha must go to index 0, since RenderingOptions::settings reads the opacity from there and the
// colours from 1 to 3. Only these four members are kept, so anything else that the colour carries
// is not read back.
extern "C" void pxs_720FCB04_RenderingOptions_set_BackgroundColor(ClrHandle self,
                                                                  const ShlColorObject* value) {
    guarded("RenderingOptions.set_BackgroundColor", [&] {
        auto options = options_of(self);
        options->background[0] = value->a;
        options->background[1] = value->r;
        options->background[2] = value->g;
        options->background[3] = value->b;
    });
}

// --- PageSetup and CssOptions ------------------------------------------------------------------------------

extern "C" std::int32_t pxs_3C446C3B_PageSetup_get_AtPagePriority(ClrHandle self) {
    return guarded("PageSetup.get_AtPagePriority", 0,
                   [&] { return unwrap<PageSetup>(self)->at_page_priority; });
}
// The bounds 0 and 1 are kOptionsPagePriority and kCssPagePriority. The check comes before the
// assignment, so a refused value leaves the old one in place.
extern "C" void pxs_3C446C3B_PageSetup_set_AtPagePriority(ClrHandle self, std::int32_t value) {
    guarded("PageSetup.set_AtPagePriority", [&] {
        unwrap<PageSetup>(self)->at_page_priority = std::int32_t(checked_enum(value, 0, 1, "value"));
    });
}
extern "C" std::int32_t pxs_3C446C3B_PageSetup_get_Sizing(ClrHandle self) {
    return guarded("PageSetup.get_Sizing", 0, [&] { return std::int32_t(unwrap<PageSetup>(self)->sizing); });
}
// The number is checked before the cast, because C++ lets any 32-bit value be cast to Sizing, even
// one that no enumerator names. The upper bound 3 is Sizing::Crop and has to move if an enumerator
// is added after it.
extern "C" void pxs_3C446C3B_PageSetup_set_Sizing(ClrHandle self, std::int32_t value) {
    guarded("PageSetup.set_Sizing",
            [&] { unwrap<PageSetup>(self)->sizing = Sizing(checked_enum(value, 0, 3, "value")); });
}
// 0 is print and 1 is screen, so options that nobody changed answer 1.
extern "C" std::int32_t pxs_9BB6FD89_CssOptions_get_MediaType(ClrHandle self) {
    return guarded("CssOptions.get_MediaType", 0, [&] { return unwrap<CssOptions>(self)->media_type; });
}
// Takes kPrintMedia or kScreenMedia, the two ends of the range checked.
extern "C" void pxs_9BB6FD89_CssOptions_set_MediaType(ClrHandle self, std::int32_t value) {
    guarded("CssOptions.set_MediaType",
            [&] { unwrap<CssOptions>(self)->media_type = std::int32_t(checked_enum(value, 0, 1, "value")); });
}

// --- ImageRenderingOptions and TextOptions -----------------------------------------------------------------

extern "C" ClrHandle pxs_4C213BE9_ImageRenderingOptions_ctor_000_ImageRenderingOptions() {
    return guarded("ImageRenderingOptions.ctor", ClrHandle{},
                   [] { return new_options(api::pexalo_ti_4C213BE9_ImageRenderingOptions()); });
}
// Takes a format from 1 to 6; any other number throws before the options are made.
extern "C" ClrHandle pxs_4C213BE9_ImageRenderingOptions_ctor_001_ImageRenderingOptions(std::int32_t format) {
    return guarded("ImageRenderingOptions.ctor", ClrHandle{},
                   [&] { return image_options(api::pexalo_ti_4C213BE9_ImageRenderingOptions(), format); });
}
extern "C" std::int32_t pxs_4C213BE9_ImageRenderingOptions_get_Format(ClrHandle self) {
    return guarded("ImageRenderingOptions.get_Format", 0, [&] { return options_of(self)->image_format; });
}
// image_format is called for its exception alone and its result dropped, as the field keeps the
// caller's number for the getter to return. Setting 7 throws and leaves the earlier format.
extern "C" void pxs_4C213BE9_ImageRenderingOptions_set_Format(ClrHandle self, std::int32_t value) {
    guarded("ImageRenderingOptions.set_Format", [&] {
        image_format(value);
        options_of(self)->image_format = value;
    });
}
extern "C" std::int32_t pxs_4C213BE9_ImageRenderingOptions_get_Compression(ClrHandle self) {
    return guarded("ImageRenderingOptions.get_Compression", 0, [&] { return options_of(self)->compression; });
}
// The whole range from 2 to 6 is accepted here, whatever the image format. Whether a value can be
// used is decided in RenderingOptions::settings, and only for TIFF: 3 set here passes, and goes
// unnoticed for a PNG, but a TIFF is then refused with NotSupported.
extern "C" void pxs_4C213BE9_ImageRenderingOptions_set_Compression(ClrHandle self, std::int32_t value) {
    guarded("ImageRenderingOptions.set_Compression",
            [&] { options_of(self)->compression = std::int32_t(checked_enum(value, 2, 6, "value")); });
}
// The handle refers to the TextOptions inside these options, so hinting switched on through it
// reaches the settings made from them.
extern "C" ClrHandle pxs_4C213BE9_ImageRenderingOptions_get_Text(ClrHandle self) {
    return guarded("ImageRenderingOptions.get_Text", ClrHandle{},
                   [&] { return make_handle(options_of(self)->text); });
}
// Defines the getter and the setter together. A bool needs no range check, so the value is stored
// as it comes.
PEXALO_OPTION_PROPERTY(pxs_4C213BE9_ImageRenderingOptions, ImageRenderingOptions, UseAntialiasing, bool,
                       use_antialiasing)
extern "C" bool pxs_1CD8DA6F_TextOptions_get_UseHinting(ClrHandle self) {
    return guarded("TextOptions.get_UseHinting", false,
                   [&] { return unwrap<TextOptions>(self)->use_hinting; });
}
// Works on the part alone, without the options that hold it. They see the change because they
// share the object, and settings() reads the flag each time it runs.
extern "C" void pxs_1CD8DA6F_TextOptions_set_UseHinting(ClrHandle self, bool value) {
    guarded("TextOptions.set_UseHinting", [&] { unwrap<TextOptions>(self)->use_hinting = value; });
}

// --- PDF
// -----------------------------------------------------------------------------------------------------

extern "C" ClrHandle pxs_BC785BA2_PdfRenderingOptions_ctor_000_PdfRenderingOptions() {
    return guarded("PdfRenderingOptions.ctor", ClrHandle{},
                   [] { return new_options(api::pexalo_ti_BC785BA2_PdfRenderingOptions()); });
}
// Hands out the information object that the options hold. Its title, author, subject, keywords and
// creator are read when settings() runs for a PDF, so they have to be set before then.
extern "C" ClrHandle pxs_BC785BA2_PdfRenderingOptions_get_DocumentInfo(ClrHandle self) {
    return guarded("PdfRenderingOptions.get_DocumentInfo", ClrHandle{},
                   [&] { return make_handle(options_of(self)->document_info); });
}
extern "C" std::int32_t pxs_BC785BA2_PdfRenderingOptions_get_FormFieldBehaviour(ClrHandle self) {
    return guarded("PdfRenderingOptions.get_FormFieldBehaviour", 0,
                   [&] { return options_of(self)->form_field_behaviour; });
}
// Accepts 0 or 1 and starts at 0.
extern "C" void pxs_BC785BA2_PdfRenderingOptions_set_FormFieldBehaviour(ClrHandle self, std::int32_t value) {
    guarded("PdfRenderingOptions.set_FormFieldBehaviour", [&] {
        options_of(self)->form_field_behaviour = std::int32_t(checked_enum(value, 0, 1, "value"));
    });
}
extern "C" std::int32_t pxs_BC785BA2_PdfRenderingOptions_get_JpegQuality(ClrHandle self) {
    return guarded("PdfRenderingOptions.get_JpegQuality", 0, [&] { return options_of(self)->jpeg_quality; });
}
// Both ends of the range are allowed. A value outside it throws before the options are touched,
// and the message names the parameter as .NET exceptions do.
extern "C" void pxs_BC785BA2_PdfRenderingOptions_set_JpegQuality(ClrHandle self, std::int32_t value) {
    guarded("PdfRenderingOptions.set_JpegQuality", [&] {
        if (value < 0 || value > 100)
            throw ArgumentOutOfRange("The JPEG quality must be from 0 to 100. (Parameter 'value')");
        options_of(self)->jpeg_quality = value;
    });
}
// The options make no encryption settings of their own, so the pointer is null until a caller sets
// one.
extern "C" ClrHandle pxs_BC785BA2_PdfRenderingOptions_get_Encryption(ClrHandle self) {
    return guarded("PdfRenderingOptions.get_Encryption", ClrHandle{},
                   [&] { return make_handle(options_of(self)->encryption); });
}
// Null is a proper value here, unlike for the other parts, and takes the encryption away again.
// Otherwise the options share the caller's object, so a password or permission changed on it later
// changes here as well.
extern "C" void pxs_BC785BA2_PdfRenderingOptions_set_Encryption(ClrHandle self, ClrHandle value) {
    guarded("PdfRenderingOptions.set_Encryption",
            [&] { options_of(self)->encryption = unwrap_or_null<PdfEncryptionInfo>(value); });
}
// Setting this to true raises nothing by itself; RenderingOptions::settings throws NotSupported
// once a PDF is asked for.
PEXALO_OPTION_PROPERTY(pxs_BC785BA2_PdfRenderingOptions, PdfRenderingOptions, IsTaggedPdf, bool,
                       is_tagged_pdf)

PEXALO_STRING_PROPERTY(pxs_E780B557_PdfDocumentInfo, PdfDocumentInfo, Title, title)
PEXALO_STRING_PROPERTY(pxs_E780B557_PdfDocumentInfo, PdfDocumentInfo, Author, author)
PEXALO_STRING_PROPERTY(pxs_E780B557_PdfDocumentInfo, PdfDocumentInfo, Subject, subject)
PEXALO_STRING_PROPERTY(pxs_E780B557_PdfDocumentInfo, PdfDocumentInfo, Keywords, keywords)
PEXALO_STRING_PROPERTY(pxs_E780B557_PdfDocumentInfo, PdfDocumentInfo, Creator, creator)
PEXALO_STRING_PROPERTY(pxs_E780B557_PdfDocumentInfo, PdfDocumentInfo, Producer, producer)

extern "C" void pxs_E780B557_PdfDocumentInfo_get_CreationDate(ClrHandle self, ClrDateTime* out) {
    guarded("PdfDocumentInfo.get_CreationDate", [&] {
        *out = ClrDateTime{unwrap<PdfDocumentInfo>(self)->creation_date.value_or(0), 0};
    });
}
// Stores the 64 bits as they come, without a check. The value is a plain integer, so this setter
// can't make the date absent again.
extern "C" void pxs_E780B557_PdfDocumentInfo_set_CreationDate(ClrHandle self, std::int64_t value) {
    guarded("PdfDocumentInfo.set_CreationDate",
            [&] { unwrap<PdfDocumentInfo>(self)->creation_date = value; });
}
// Follows the creation date: 0 stands for a date that was never set.
extern "C" void pxs_E780B557_PdfDocumentInfo_get_ModificationDate(ClrHandle self, ClrDateTime* out) {
    guarded("PdfDocumentInfo.get_ModificationDate", [&] {
        *out = ClrDateTime{unwrap<PdfDocumentInfo>(self)->modification_date.value_or(0), 0};
    });
}
// Kept apart from the creation date; setting one leaves the other as it was.
extern "C" void pxs_E780B557_PdfDocumentInfo_set_ModificationDate(ClrHandle self, std::int64_t value) {
    guarded("PdfDocumentInfo.set_ModificationDate",
            [&] { unwrap<PdfDocumentInfo>(self)->modification_date = value; });
}

// Checks run before the handle is made, so permissions or an algorithm that are refused yield no
// object. Either password may be absent, which is kept apart from an empty one.
extern "C" ClrHandle pxs_5E80EE67_PdfEncryptionInfo_ctor_000_PdfEncryptionInfo(const PyStringArg* user,
                                                                               const PyStringArg* owner,
                                                                               std::int32_t permissions,
                                                                               std::int32_t algorithm) {
    return guarded("PdfEncryptionInfo.ctor", ClrHandle{}, [&] {
        auto info = std::make_shared<PdfEncryptionInfo>();
        info->user_password = py::read_optional_string(*user);
        info->owner_password = py::read_optional_string(*owner);
        // The mask 0xF3C covers bits 2 to 5 and 8 to 11: 0x14 lies within it, 0x3 outside. The
        // cast to unsigned makes a negative number a pattern with its top bit set, which is
        // outside the mask too.
        info->permissions = std::int32_t(checked_flags(std::uint32_t(permissions), 0xF3C, "permissions"));
        // The same two values as the setter takes; the header's default of 1 is overwritten, as
        // the caller has to name an algorithm.
        info->algorithm = std::int32_t(checked_enum(algorithm, 0, 1, "encryptionAlgorithm"));
        return make_handle(info);
    });
}
// The passwords are read and written like the strings of the document information, so an absent
// one stays distinct from "".
PEXALO_STRING_PROPERTY(pxs_5E80EE67_PdfEncryptionInfo, PdfEncryptionInfo, UserPassword, user_password)
PEXALO_STRING_PROPERTY(pxs_5E80EE67_PdfEncryptionInfo, PdfEncryptionInfo, OwnerPassword, owner_password)
extern "C" std::int32_t pxs_5E80EE67_PdfEncryptionInfo_get_Permissions(ClrHandle self) {
    return guarded("PdfEncryptionInfo.get_Permissions", 0,
                   [&] { return unwrap<PdfEncryptionInfo>(self)->permissions; });
}
// Uses the constructor's mask, and the two must stay alike, or an object could be made with
// permissions that can't be set again. The new value replaces the old flags rather than being
// added to them.
extern "C" void pxs_5E80EE67_PdfEncryptionInfo_set_Permissions(ClrHandle self, std::int32_t value) {
    guarded("PdfEncryptionInfo.set_Permissions", [&] {
        unwrap<PdfEncryptionInfo>(self)->permissions =
            std::int32_t(checked_flags(std::uint32_t(value), 0xF3C, "value"));
    });
}
extern "C" std::int32_t pxs_5E80EE67_PdfEncryptionInfo_get_EncryptionAlgorithm(ClrHandle self) {
    return guarded("PdfEncryptionInfo.get_EncryptionAlgorithm", 0,
                   [&] { return unwrap<PdfEncryptionInfo>(self)->algorithm; });
}
// The range matches the constructor's. A refused number leaves the earlier algorithm in force.
extern "C" void pxs_5E80EE67_PdfEncryptionInfo_set_EncryptionAlgorithm(ClrHandle self, std::int32_t value) {
    guarded("PdfEncryptionInfo.set_EncryptionAlgorithm", [&] {
        unwrap<PdfEncryptionInfo>(self)->algorithm = std::int32_t(checked_enum(value, 0, 1, "value"));
    });
}

// --- XPS and canvas options, and the save options
// ------------------------------------------------------------

extern "C" ClrHandle pxs_4C575A85_XpsRenderingOptions_ctor_000_XpsRenderingOptions() {
    return guarded("XpsRenderingOptions.ctor", ClrHandle{},
                   [] { return new_options(api::pexalo_ti_4C575A85_XpsRenderingOptions()); });
}
// Only the reported type marks these as canvas options; the object is the same class as the
// others.
extern "C" ClrHandle pxs_E42ACD73_SkiaCanvasRenderingOptions_ctor_000_SkiaCanvasRenderingOptions() {
    return guarded("SkiaCanvasRenderingOptions.ctor", ClrHandle{},
                   [] { return new_options(api::pexalo_ti_E42ACD73_SkiaCanvasRenderingOptions()); });
}
// Save options are the rendering options' class under another type, so the property functions
// written for ImageRenderingOptions work on this object as well.
extern "C" ClrHandle pxs_F07B8C0E_ImageSaveOptions_ctor_000_ImageSaveOptions() {
    return guarded("ImageSaveOptions.ctor", ClrHandle{},
                   [] { return new_options(api::pexalo_ti_F07B8C0E_ImageSaveOptions()); });
}
// Shares image_options with the rendering options' constructor, so the same formats are accepted
// and the same exception is thrown for the rest.
extern "C" ClrHandle pxs_F07B8C0E_ImageSaveOptions_ctor_001_ImageSaveOptions(std::int32_t format) {
    return guarded("ImageSaveOptions.ctor", ClrHandle{},
                   [&] { return image_options(api::pexalo_ti_F07B8C0E_ImageSaveOptions(), format); });
}
// Starts as PdfRenderingOptions does: JPEG quality 95, untagged, no encryption, and an empty
// document information object ready to fill.
extern "C" ClrHandle pxs_3550DD75_PdfSaveOptions_ctor_000_PdfSaveOptions() {
    return guarded("PdfSaveOptions.ctor", ClrHandle{},
                   [] { return new_options(api::pexalo_ti_3550DD75_PdfSaveOptions()); });
}
// Differs from XpsRenderingOptions only in the type that the object reports.
extern "C" ClrHandle pxs_BC176465_XpsSaveOptions_ctor_000_XpsSaveOptions() {
    return guarded("XpsSaveOptions.ctor", ClrHandle{},
                   [] { return new_options(api::pexalo_ti_BC176465_XpsSaveOptions()); });
}

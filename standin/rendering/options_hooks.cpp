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
namespace rendering_hook = pexalo::hooks::svg_rendering;
namespace image_hook = pexalo::hooks::svg_rendering_image;
namespace pdf_hook = pexalo::hooks::svg_rendering_pdf;
namespace encryption_hook = pexalo::hooks::svg_rendering_pdf_encryption;
namespace skia_hook = pexalo::hooks::svg_rendering_skia;
namespace xps_hook = pexalo::hooks::svg_rendering_xps;
namespace saving_hook = pexalo::hooks::svg_saving;

namespace {

Held<RenderingOptions> options_of(ClrHandle h) {
    return unwrap<RenderingOptions>(h);
}

ClrHandle new_options(const TypeInfo& type) {
    return make_handle(std::make_shared<RenderingOptions>(type));
}

py::PyObj* optional_str(const std::optional<std::string>& value) {
    return value ? py::make_str(*value) : kNoStr;
}

ClrHandle image_options(const TypeInfo& type, std::int32_t format) {
    image_format(format); // refuses values outside the enumeration
    auto options = std::make_shared<RenderingOptions>(type);
    options->image_format = format;
    return make_handle(options);
}

} // namespace

// Values of a string property of an options part: getter and setter in one go.
#define PEXALO_STRING_PROPERTY(Ns, Class, Name, field)                                                       \
    py::PyObj* Ns::Class##_get_##Name(ClrHandle self) {                                                      \
        return optional_str(unwrap<Class>(self)->field);                                                     \
    }                                                                                                        \
    void Ns::Class##_set_##Name(ClrHandle self, const PyStringArg* value) {                                  \
        unwrap<Class>(self)->field = py::read_optional_string(*value);                                       \
    }

// A plain value property of the options themselves.
#define PEXALO_OPTION_PROPERTY(Ns, Class, Name, Type, field)                                                 \
    Type Ns::Class##_get_##Name(ClrHandle self) {                                                            \
        return Type(options_of(self)->field);                                                                \
    }                                                                                                        \
    void Ns::Class##_set_##Name(ClrHandle self, Type value) {                                                \
        options_of(self)->field = value;                                                                     \
    }

// --- RenderingOptions --------------------------------------------------------------------------------------

ClrHandle rendering_hook::RenderingOptions_ctor_000_RenderingOptions() {
    return new_options(api::pexalo_ti_720FCB04_RenderingOptions());
}

ClrHandle rendering_hook::RenderingOptions_get_Css(ClrHandle self) {
    return make_handle(options_of(self)->css);
}

ClrHandle rendering_hook::RenderingOptions_get_PageSetup(ClrHandle self) {
    return make_handle(options_of(self)->page_setup);
}

void rendering_hook::RenderingOptions_get_BackgroundColor(ClrHandle self, ShlColorObject* out) {
    const auto& c = options_of(self)->background;
    *out = ShlColorObject{c[0], c[1], c[2], c[3], 0};
}

void rendering_hook::RenderingOptions_set_BackgroundColor(ClrHandle self, const ShlColorObject* value) {
    auto options = options_of(self);
    options->background[0] = value->a;
    options->background[1] = value->r;
    options->background[2] = value->g;
    options->background[3] = value->b;
}

// --- PageSetup and CssOptions ------------------------------------------------------------------------------

std::int32_t rendering_hook::PageSetup_get_AtPagePriority(ClrHandle self) {
    return unwrap<PageSetup>(self)->at_page_priority;
}
void rendering_hook::PageSetup_set_AtPagePriority(ClrHandle self, std::int32_t value) {
    unwrap<PageSetup>(self)->at_page_priority = std::int32_t(checked_enum(value, 0, 1, "value"));
}
std::int32_t rendering_hook::PageSetup_get_Sizing(ClrHandle self) {
    return std::int32_t(unwrap<PageSetup>(self)->sizing);
}
void rendering_hook::PageSetup_set_Sizing(ClrHandle self, std::int32_t value) {
    unwrap<PageSetup>(self)->sizing = Sizing(checked_enum(value, 0, 3, "value"));
}
std::int32_t rendering_hook::CssOptions_get_MediaType(ClrHandle self) {
    return unwrap<CssOptions>(self)->media_type;
}
void rendering_hook::CssOptions_set_MediaType(ClrHandle self, std::int32_t value) {
    unwrap<CssOptions>(self)->media_type = std::int32_t(checked_enum(value, 0, 1, "value"));
}

// --- ImageRenderingOptions and TextOptions -----------------------------------------------------------------

ClrHandle image_hook::ImageRenderingOptions_ctor_000_ImageRenderingOptions() {
    return new_options(api::pexalo_ti_4C213BE9_ImageRenderingOptions());
}
ClrHandle image_hook::ImageRenderingOptions_ctor_001_ImageRenderingOptions(std::int32_t format) {
    return image_options(api::pexalo_ti_4C213BE9_ImageRenderingOptions(), format);
}
std::int32_t image_hook::ImageRenderingOptions_get_Format(ClrHandle self) {
    return options_of(self)->image_format;
}
void image_hook::ImageRenderingOptions_set_Format(ClrHandle self, std::int32_t value) {
    image_format(value);
    options_of(self)->image_format = value;
}
std::int32_t image_hook::ImageRenderingOptions_get_Compression(ClrHandle self) {
    return options_of(self)->compression;
}
void image_hook::ImageRenderingOptions_set_Compression(ClrHandle self, std::int32_t value) {
    options_of(self)->compression = std::int32_t(checked_enum(value, 2, 6, "value"));
}
ClrHandle image_hook::ImageRenderingOptions_get_Text(ClrHandle self) {
    return make_handle(options_of(self)->text);
}
PEXALO_OPTION_PROPERTY(image_hook, ImageRenderingOptions, UseAntialiasing, bool, use_antialiasing)
bool image_hook::TextOptions_get_UseHinting(ClrHandle self) {
    return unwrap<TextOptions>(self)->use_hinting;
}
void image_hook::TextOptions_set_UseHinting(ClrHandle self, bool value) {
    unwrap<TextOptions>(self)->use_hinting = value;
}

// --- PDF
// -----------------------------------------------------------------------------------------------------

ClrHandle pdf_hook::PdfRenderingOptions_ctor_000_PdfRenderingOptions() {
    return new_options(api::pexalo_ti_BC785BA2_PdfRenderingOptions());
}
ClrHandle pdf_hook::PdfRenderingOptions_get_DocumentInfo(ClrHandle self) {
    return make_handle(options_of(self)->document_info);
}
std::int32_t pdf_hook::PdfRenderingOptions_get_FormFieldBehaviour(ClrHandle self) {
    return options_of(self)->form_field_behaviour;
}
void pdf_hook::PdfRenderingOptions_set_FormFieldBehaviour(ClrHandle self, std::int32_t value) {
    options_of(self)->form_field_behaviour = std::int32_t(checked_enum(value, 0, 1, "value"));
}
std::int32_t pdf_hook::PdfRenderingOptions_get_JpegQuality(ClrHandle self) {
    return options_of(self)->jpeg_quality;
}
void pdf_hook::PdfRenderingOptions_set_JpegQuality(ClrHandle self, std::int32_t value) {
    if (value < 0 || value > 100)
        throw ArgumentOutOfRange("The JPEG quality must be from 0 to 100. (Parameter 'value')");
    options_of(self)->jpeg_quality = value;
}
ClrHandle pdf_hook::PdfRenderingOptions_get_Encryption(ClrHandle self) {
    return make_handle(options_of(self)->encryption);
}
void pdf_hook::PdfRenderingOptions_set_Encryption(ClrHandle self, ClrHandle value) {
    options_of(self)->encryption = unwrap_or_null<PdfEncryptionInfo>(value);
}
PEXALO_OPTION_PROPERTY(pdf_hook, PdfRenderingOptions, IsTaggedPdf, bool, is_tagged_pdf)

PEXALO_STRING_PROPERTY(pdf_hook, PdfDocumentInfo, Title, title)
PEXALO_STRING_PROPERTY(pdf_hook, PdfDocumentInfo, Author, author)
PEXALO_STRING_PROPERTY(pdf_hook, PdfDocumentInfo, Subject, subject)
PEXALO_STRING_PROPERTY(pdf_hook, PdfDocumentInfo, Keywords, keywords)
PEXALO_STRING_PROPERTY(pdf_hook, PdfDocumentInfo, Creator, creator)
PEXALO_STRING_PROPERTY(pdf_hook, PdfDocumentInfo, Producer, producer)

void pdf_hook::PdfDocumentInfo_get_CreationDate(ClrHandle self, ClrDateTime* out) {
    *out = ClrDateTime{unwrap<PdfDocumentInfo>(self)->creation_date.value_or(0), 0};
}
void pdf_hook::PdfDocumentInfo_set_CreationDate(ClrHandle self, std::int64_t value) {
    unwrap<PdfDocumentInfo>(self)->creation_date = value;
}
void pdf_hook::PdfDocumentInfo_get_ModificationDate(ClrHandle self, ClrDateTime* out) {
    *out = ClrDateTime{unwrap<PdfDocumentInfo>(self)->modification_date.value_or(0), 0};
}
void pdf_hook::PdfDocumentInfo_set_ModificationDate(ClrHandle self, std::int64_t value) {
    unwrap<PdfDocumentInfo>(self)->modification_date = value;
}

ClrHandle encryption_hook::PdfEncryptionInfo_ctor_000_PdfEncryptionInfo(const PyStringArg* user,
                                                                        const PyStringArg* owner,
                                                                        std::int32_t permissions,
                                                                        std::int32_t algorithm) {
    auto info = std::make_shared<PdfEncryptionInfo>();
    info->user_password = py::read_optional_string(*user);
    info->owner_password = py::read_optional_string(*owner);
    info->permissions = std::int32_t(checked_flags(std::uint32_t(permissions), 0xF3C, "permissions"));
    info->algorithm = std::int32_t(checked_enum(algorithm, 0, 1, "encryptionAlgorithm"));
    return make_handle(info);
}
PEXALO_STRING_PROPERTY(encryption_hook, PdfEncryptionInfo, UserPassword, user_password)
PEXALO_STRING_PROPERTY(encryption_hook, PdfEncryptionInfo, OwnerPassword, owner_password)
std::int32_t encryption_hook::PdfEncryptionInfo_get_Permissions(ClrHandle self) {
    return unwrap<PdfEncryptionInfo>(self)->permissions;
}
void encryption_hook::PdfEncryptionInfo_set_Permissions(ClrHandle self, std::int32_t value) {
    unwrap<PdfEncryptionInfo>(self)->permissions =
        std::int32_t(checked_flags(std::uint32_t(value), 0xF3C, "value"));
}
std::int32_t encryption_hook::PdfEncryptionInfo_get_EncryptionAlgorithm(ClrHandle self) {
    return unwrap<PdfEncryptionInfo>(self)->algorithm;
}
void encryption_hook::PdfEncryptionInfo_set_EncryptionAlgorithm(ClrHandle self, std::int32_t value) {
    unwrap<PdfEncryptionInfo>(self)->algorithm = std::int32_t(checked_enum(value, 0, 1, "value"));
}

// --- XPS and canvas options, and the save options
// ------------------------------------------------------------

ClrHandle xps_hook::XpsRenderingOptions_ctor_000_XpsRenderingOptions() {
    return new_options(api::pexalo_ti_4C575A85_XpsRenderingOptions());
}
ClrHandle skia_hook::SkiaCanvasRenderingOptions_ctor_000_SkiaCanvasRenderingOptions() {
    return new_options(api::pexalo_ti_E42ACD73_SkiaCanvasRenderingOptions());
}
ClrHandle saving_hook::ImageSaveOptions_ctor_000_ImageSaveOptions() {
    return new_options(api::pexalo_ti_F07B8C0E_ImageSaveOptions());
}
ClrHandle saving_hook::ImageSaveOptions_ctor_001_ImageSaveOptions(std::int32_t format) {
    return image_options(api::pexalo_ti_F07B8C0E_ImageSaveOptions(), format);
}
ClrHandle saving_hook::PdfSaveOptions_ctor_000_PdfSaveOptions() {
    return new_options(api::pexalo_ti_3550DD75_PdfSaveOptions());
}
ClrHandle saving_hook::XpsSaveOptions_ctor_000_XpsSaveOptions() {
    return new_options(api::pexalo_ti_BC176465_XpsSaveOptions());
}

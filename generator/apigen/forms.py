"""How each described type crosses: the C form of a parameter or result at the entry point, the converter and
argument record of a parameter, and the conversion of a result. One table, used by both emitters."""
from dataclasses import dataclass
from typing import List, Optional

from .model import GENERICS

INT_C = {
    "int8": "std::int8_t", "int16": "std::int16_t", "int32": "std::int32_t", "int64": "std::int64_t",
    "uint8": "std::uint8_t", "uint16": "std::uint16_t", "uint32": "std::uint32_t", "uint64": "std::uint64_t",
}
GRAPHIX = {
    "Color": ("ShlColorObject", "52DA2AC5", "conv_graphix_color", "ret_graphix_color"),
    "PointF": ("ShlPointFObject", "EDE1485C", "conv_graphix_pointf", "ret_graphix_pointf"),
    "RectangleF": ("ShlRectangleFObject", "9003D9E4", "conv_graphix_rectanglef", "ret_graphix_rectanglef"),
    "SizeF": ("ShlSizeFObject", "3C9568BB", "conv_graphix_sizef", "ret_graphix_sizef"),
}
GENERIC_TYPE_STEM = {"array": "ArrayWrapper"}
GENERIC_TYPE_STEM.update({kind: stem for kind, stem in GENERICS.values()})


def enum_c(t):
    return INT_C[t.width]


@dataclass
class ParamForm:
    """One parameter: the entry point's C types (a nullable passes two), the converter, the record."""

    abi: List[str]
    converter: str  # a C expression of the converter function
    record: str  # C++ type of the argument record
    init: str  # initialiser of the record ("" for value-initialised)
    args: List[str]  # thunk arguments, with {v} standing for the record
    extra: Optional[str] = None  # nullable: the value slot's type
    extra_init: str = ""
    accepts: Optional[str] = None  # the converter's argument test (kind, type), or None: no test
    direct: bool = False  # an argument of the exact type is stored without the converter (tpl::call_direct)


def accepts(kind, what="nullptr"):
    return "{pexalo::tpl::Takes::%s, %s}" % (kind, what)


WRAPPER_TAKES = {"class": "Class", "struct": "Struct", "interface": "Interface"}


def type_record(t):
    return "wrpPy_tyds_%s_%s" % (t.hash, t.simple)


def converter_in(t):
    return "wrpPy_conv_py_to_clr_%s_%s" % (t.hash, t.simple)


def converter_out(t):
    return "wrpPy_conv_clr_to_py_%s_%s" % (t.hash, t.simple)


def generic_kind(ref):
    if ref.form == "array":
        return "array"
    return GENERICS[ref.name][0]


def generic_record(ref):
    return "wrpPygn_tyds_%s_%s" % (ref.element_hash, GENERIC_TYPE_STEM[generic_kind(ref)])


def param_form(ref):
    if ref.form == "nullable":
        inner = param_form(ref.arg)
        value_arg = inner.args[0].replace("{v}", "{v}_value")
        return ParamForm(["std::int32_t"] + inner.abi, "tpl::conv(fn_conv_py_nullable_to_clr_nullable)",
                         "PyNullableArg", "{0, %s, &{v}_value}" % inner.converter, ["{v}.has_value", value_arg],
                         extra=inner.record, extra_init=inner.init)
    if ref.form == "byref":
        # Managed code sees the in-value in the element's own form and a slot for the out-value it hands back;
        # the caller's list stays on this side (tpl::ret_byref stores the out-value in it).
        inner = param_form(ref.arg)
        value_arg = inner.args[0].replace("{v}", "{v}_value")
        return ParamForm(inner.abi + ["_object**"], "tpl::conv(fn_conv_py_parbyref_to_clr_parbyref)",
                         "pexalo::tpl::ByRefArg", "{{nullptr, %s, &{v}_value}}" % inner.converter,
                         [value_arg, "&{v}.out"], extra=inner.record, extra_init=inner.init)
    if ref.form in ("array", "generic"):
        conv = "tpl::conv(wrpPygn_conv_py_to_clr_%s_%s)" % (generic_kind(ref), ref.element_hash)
        return ParamForm(["const VariantArg*"], conv, "VariantArg", "{0, nullptr}", ["&{v}"])
    name = ref.name
    t = ref.resolved
    if t is not None:
        conv = "tpl::conv(%s)" % converter_in(t)
        if t.kind == "enum":
            return ParamForm([enum_c(t)], conv, "std::int32_t", "0", ["static_cast<%s>({v})" % enum_c(t)],
                             accepts=accepts("Enum", "&" + type_record(t)))
        test = accepts(WRAPPER_TAKES[t.kind], "&" + type_record(t)) if t.kind in WRAPPER_TAKES else None
        if t.kind == "class":
            return ParamForm(["ClrHandle"], conv, "ClrHandle", "nullptr", ["{v}"], accepts=test, direct=True)
        return ParamForm(["const VariantArg*"], conv, "VariantArg", "{0, nullptr}", ["&{v}"], accepts=test)
    if name == "string":
        return ParamForm(["const PyStringArg*"], "tpl::conv(fn_conv_py_string_to_clr_string)", "PyStringArg",
                         "{-1, 0, nullptr}", ["&{v}"], accepts=accepts("String"), direct=True)
    if name == "bool":
        return ParamForm(["bool"], "tpl::conv(fn_conv_py_bool_to_clr_bool)", "bool", "false", ["{v}"],
                         accepts=accepts("Bool"))
    if name == "char":
        return ParamForm(["char16_t"], "tpl::conv(fn_conv_py_string_to_clr_char)", "char16_t", "0", ["{v}"])
    if name in INT_C:
        family = "ulong" if name.startswith("u") else "long"
        return ParamForm([INT_C[name]], "tpl::conv(fn_conv_py_%s_to_clr_%s)" % (family, name), INT_C[name], "0",
                         ["{v}"], accepts=accepts("Integer"))
    if name in ("float", "double"):
        return ParamForm([name], "tpl::conv(fn_conv_py_float_to_clr_%s)" % name, name, "0", ["{v}"],
                         accepts=accepts("Float"), direct=True)
    if name == "timespan":
        return ParamForm(["std::int64_t"], "tpl::conv(fn_conv_py_datetimedelta_to_clr_timespan)", "std::int64_t",
                         "0", ["{v}"])
    if name == "datetime":
        return ParamForm(["std::int64_t"], "tpl::conv(fn_conv_py_datetime_to_clr_datetime)", "std::int64_t", "0",
                         ["{v}"])
    if name == "object":
        return ParamForm(["const VariantArg*"], "tpl::conv(fn_conv_py_variant_to_clr_variant)", "VariantArg",
                         "{0, nullptr}", ["&{v}"])
    if name == "stream":
        return ParamForm(["const VariantArg*"], "tpl::conv(wrpPye_conv_py_to_clr_stream)", "VariantArg",
                         "{0, nullptr}", ["&{v}"])
    if name == "bytes":
        return ParamForm(["const PyBytesArg*"], "tpl::conv(fn_conv_py_bytes_to_clr_bytes)", "PyBytesArgBuilder", "",
                         ["{v}.get_info()"])
    if name == "Type":
        return ParamForm(["ClrHandle"], "&tpl::conv_introspex_type", "PyInterimArgBuilder", "",
                         ["{v}.value"])
    if name in GRAPHIX:
        rec, _, conv, _ = GRAPHIX[name]
        return ParamForm(["const %s*" % rec], "&tpl::%s" % conv, rec, "{}", ["&{v}"])
    raise AssertionError("no parameter form for " + ref.text())


@dataclass
class ResultForm:
    """One result: the entry point's return type, an out record passed last (or None), and how the wrapper
    makes the Python value ({r} the returned value, {o} the out record)."""

    ret: str
    out: Optional[str]
    out_init: str
    convert: str


def result_form(ref):
    if ref is None or ref.is_void:
        return ResultForm("void", None, "", "tpl::ret_none()")
    if ref.form == "poly":
        return ResultForm("void", "PyCollectionArg", "{}",
                          "tpl::ret_polymorphic({o}, &%s)" % generic_record(ref.arg))
    if ref.form == "array":
        return ResultForm("ClrHandle", None, "", "tpl::ret_class({r}, &%s)" % generic_record(ref))
    if ref.form == "generic":
        return ResultForm("void", "PyCollectionArg", "{}",
                          "tpl::ret_collection({o}, &%s)" % generic_record(ref))
    t = ref.resolved
    name = ref.name
    if t is not None:
        if t.kind == "enum":
            return ResultForm(enum_c(t), None, "", "tpl::ret_enum({r}, &%s)" % converter_out(t))
        if t.kind == "interface":
            return ResultForm("void", "PyObjectOutArg", "{}", "tpl::ret_interface({o}, &%s)" % converter_out(t))
        if t.abstract:
            return ResultForm("void", "PyCollectionArg", "{}", "tpl::ret_abstract({o}, &%s)" % type_record(t))
        return ResultForm("ClrHandle", None, "", "tpl::ret_handle({r}, &%s, %s)"
                          % (converter_out(t), "true" if t.kind == "struct" else "false"))
    if name == "bool":
        return ResultForm("bool", None, "", "tpl::ret_bool({r})")
    if name in INT_C:
        return ResultForm(INT_C[name], None, "", "tpl::ret_int({r})")
    if name in ("float", "double"):
        return ResultForm(name, None, "", "tpl::ret_double({r})")
    if name == "char":
        return ResultForm("char16_t", None, "", "tpl::ret_char({r})")
    if name in ("string", "object", "bytes"):
        return ResultForm("_object*", None, "", "tpl::ret_object({r})")
    if name == "stream":
        return ResultForm("void", "PyCollectionArg", "{}", "tpl::ret_abstract({o}, &wrpPye_tyds_StreamWrapper)")
    if name == "timespan":
        return ResultForm("std::int64_t", None, "", "tpl::ret_timespan({r})")
    if name == "datetime":
        return ResultForm("void", "ClrDateTime", "{}", "tpl::ret_datetime({o})")
    if name == "Type":
        return ResultForm("ClrHandle", None, "", "tpl::ret_introspex_type({r})")
    if name in GRAPHIX:
        rec, _, _, ret = GRAPHIX[name]
        return ResultForm("void", rec, "{}", "tpl::%s({o})" % ret)
    raise AssertionError("no result form for " + ref.text())


def item_out_form(ref):
    """The out value of "btp_SqGetItem" and the conversion of the item."""
    if ref.form == "name" and ref.resolved is None:
        if ref.name in ("string", "object"):
            return "_object*", "nullptr", "tpl::ret_object({o})"
    form = result_form(ref)
    if form.out is not None:
        return form.out, form.out_init, form.convert
    return form.ret, "{}", form.convert.replace("{r}", "{o}")

/*
 * Checks the conversions between Python's datetime types and 64-bit tick counts in both
 * directions, including time zones, range limits and refusals. Python objects are turned into
 * ticks by converters, which shift aware values to UTC, or by read callbacks, which keep the local
 * clock and report the offset beside it. The writers build Python objects from ticks, kind bits
 * and offsets. Many expected values come from ticks_of, which relies on the calendar code checked
 * by the first test.
 */
#include <vector>

#include "bridge/convert/datetime.h"
#include "bridge/convert/datetime_arg_builder.h"
#include "bridge/convert/timespan_arg_builder.h"
#include "tests/native/conv_support.h"

namespace {

// The two highest bits of a DateTime value hold its kind, and the 62 bits below hold the ticks.
// Kind 1 is UTC.
constexpr int64_t utc_kind = int64_t{1} << 62;
// A tick is 100 nanoseconds, so an hour is 3600 times 10,000,000 ticks.
constexpr int64_t hour = 36'000'000'000;
constexpr const char* datetime_overflow = "OverflowError: value too large or too small for .Net DateTime";

// An empty error means the row must succeed; ticks is compared in that case alone. The pointer
// must not be null, since its first character is read.
struct TicksCase {
    const char* expression;
    int64_t ticks;
    const char* error;
};

void check_ticks(int (*converter)(PyObject*, int64_t*), const std::vector<TicksCase>& cases) {
    for (const TicksCase& c : cases) {
        int64_t out = 0;
        EXPECT_EQ(convert(converter, c.expression, out), c.error) << c.expression;
        if (*c.error == '\0') {
            EXPECT_EQ(out, c.ticks) << c.expression;
        }
    }
}

// Uses the builder under test to get expected values, so the literal tick counts in the tables are
// needed as an independent check of it.
int64_t ticks_of(int y, int mo, int d, int h = 0, int mi = 0) {
    DateTimeArgBuilder b;
    b.year = y, b.month = mo, b.day = d, b.hour = h, b.minute = mi;
    int64_t out = -1;
    EXPECT_TRUE(b.to_ticks(out));
    return out;
}

} // namespace

// The range has 9999 * 365 days plus 2424 leap days, which makes 3,652,059. The five hours added
// to each day show that the time of day survives next to the date.
TEST(ConvCalendar, TicksAndFieldsAgreeAcrossTheRange) {
    // Every 97th day from 0001-01-01 to 9999-12-31, through leap days and century years.
    for (int64_t day = 0; day < 3'652'059; day += 97) {
        const DateTimeArgBuilder fields(day * clr_ticks::per_day + 5 * hour);
        int64_t back = 0;
        ASSERT_TRUE(fields.to_ticks(back));
        ASSERT_EQ(back, day * clr_ticks::per_day + 5 * hour) << day;
    }
    const DateTimeArgBuilder leap(ticks_of(2000, 2, 29));
    // Month and day are packed into one number, so 229 is February 29. The year 2000 is divisible
    // by 400 and has that day; 1900 is divisible by 100 but not by 400, so the same date is
    // refused below.
    EXPECT_EQ(leap.month * 100 + leap.day, 229);
    const DateTimeArgBuilder last(ticks_of(2000, 12, 31));
    EXPECT_EQ(last.month * 100 + last.day, 1231);
    DateTimeArgBuilder bad;
    bad.year = 1900, bad.month = 2, bad.day = 29;
    int64_t out = 0;
    EXPECT_FALSE(bad.to_ticks(out));
}

TEST(ConvDateTime, PythonToTicks) {
    // Noon at +2 hours becomes 10:00 with the UTC kind. Near the ends this shift can leave the
    // range: 00:30 on the first day at +1 hour falls before tick 0, and 23:00 on the last day at
    // -2 hours passes year 9999. A time without a date wraps instead: 23:30 at -1 hour is 24:30,
    // kept as 00:30. Microseconds count ten ticks each, so 5 of them add 50.
    check_ticks(fn_conv_py_datetime_to_clr_datetime,
                {{"dt(1970, 1, 1)", 621'355'968'000'000'000, ""},
                 {"dt(2020, 1, 1)", 637'134'336'000'000'000, ""},
                 {"dt(9999, 12, 31, 23, 59, 59, 999999)", 3'155'378'975'999'999'990, ""},
                 {"dt(2020, 1, 1, 12, 0, tzinfo=timezone(timedelta(hours=2)))",
                  ticks_of(2020, 1, 1, 10) | utc_kind, ""},
                 {"dt(1, 1, 1, 0, 30, tzinfo=timezone(timedelta(hours=1)))", 0, datetime_overflow},
                 {"dt(9999, 12, 31, 23, 0, tzinfo=timezone(timedelta(hours=-2)))", 0, datetime_overflow},
                 {"date(2020, 1, 1)", 637'134'336'000'000'000, ""},
                 {"time(23, 30, tzinfo=timezone(timedelta(hours=-1)))", 30 * 600'000'000LL | utc_kind, ""},
                 {"time(1, 0, 0, 5)", hour + 50, ""},
                 {"'2020-01-01'", 0, "TypeError: can't build DateTime from 'str'"}});
}

TEST(ConvDateTime, UtcOffsetsFromUserCode) {
    // Overriding utcoffset on a datetime subclass bypasses the interpreter's check of the result,
    // so the converter itself has to refuse a number, or an offset of 10**8 days, which is about
    // 8.6e19 ticks and too large for 64 bits. A None offset makes the value naive, without kind
    // bits, and an exception from user code comes through unchanged.
    exec("class NoOffset(datetime.tzinfo):\n    def utcoffset(self, d): return None\n"
         "class Five(dt):\n    def utcoffset(self): return 5\n"
         "class Huge(dt):\n    def utcoffset(self): return timedelta(days=10**8)\n"
         "class Raises(datetime.tzinfo):\n    def utcoffset(self, d): raise KeyError('tz')\n");
    check_ticks(
        fn_conv_py_datetime_to_clr_datetime,
        {{"dt(2020, 1, 1, tzinfo=NoOffset())", 637'134'336'000'000'000, ""},
         {"Five(2020, 1, 1, tzinfo=timezone.utc)", 0, "TypeError: instance utcoffset() return wrong value"},
         {"Huge(2020, 1, 1, tzinfo=timezone.utc)", 0,
          "OverflowError: value too large or too small utc offset"},
         {"dt(2020, 1, 1, tzinfo=Raises())", 0, "KeyError: 'tz'"}});
}

TEST(ConvTimeSpan, TimedeltaToTicksAndBack) {
    // The largest accepted span ends in ...775'800 ticks. One more microsecond would need
    // ...775'810, beyond the 64-bit maximum that ends in ...775'807.
    check_ticks(
        fn_conv_py_datetimedelta_to_clr_timespan,
        {{"timedelta(days=-1)", -864'000'000'000, ""},
         {"timedelta(microseconds=-1)", -10, ""},
         {"timedelta(days=10675199, seconds=10085, microseconds=477580)", 9'223'372'036'854'775'800, ""},
         {"-timedelta(days=10675199, seconds=10085, microseconds=477580)", -9'223'372'036'854'775'800, ""},
         {"timedelta(days=10675199, seconds=10085, microseconds=477581)", 0,
          "OverflowError: value too large or too small for .Net TimeSpan"},
         {"timedelta.min", 0, "OverflowError: value too large or too small for .Net TimeSpan"},
         {"1", 0, "TypeError: can't build TimeSpan from 'int'"}});
    // Ticks finer than a microsecond are cut toward zero: -15 gives -1 microsecond, not -2, and -5
    // gives 0. Python prints -1 microsecond as minus one day plus 86399.999999 seconds.
    const std::pair<int64_t, const char*> back[] = {
        {-15, "datetime.timedelta(days=-1, seconds=86399, microseconds=999999)"},
        {-5, "datetime.timedelta(0)"},
        {INT64_MAX, "datetime.timedelta(days=10675199, seconds=10085, microseconds=477580)"},
        {INT64_MIN, "datetime.timedelta(days=-10675200, seconds=76314, microseconds=522420)"},
    };
    for (auto [ticks, text] : back)
        EXPECT_EQ(repr(Ref(fn_write_py_datetimedelta(ticks)).get()), text) << ticks;
}

TEST(ConvDateTime, TicksToPython) {
    const int64_t noon = ticks_of(2020, 1, 1, 12);
    // The first number holds the ticks and the kind, the second the UTC offset in ticks. Kind 0
    // gives a naive value, kind 1 UTC, and kinds 2 and 3 a time zone made from the offset. The
    // clock isn't shifted, so noon stays noon in each row.
    const std::pair<std::array<int64_t, 2>, const char*> cases[] = {
        {{noon, 0}, "datetime.datetime(2020, 1, 1, 12, 0)"},
        {{noon | utc_kind, 0}, "datetime.datetime(2020, 1, 1, 12, 0, tzinfo=datetime.timezone.utc)"},
        {{noon | (int64_t{2} << 62), 2 * hour},
         "datetime.datetime(2020, 1, 1, 12, 0, tzinfo=datetime.timezone(datetime.timedelta(seconds=7200)))"},
        {{noon | (int64_t{3} << 62), -hour},
         "datetime.datetime(2020, 1, 1, 12, 0, tzinfo=datetime.timezone(datetime.timedelta(days=-1, "
         "seconds=82800)))"},
    };
    for (auto& [value, text] : cases)
        EXPECT_EQ(repr(Ref(fn_write_py_date_time(value.data())).get()), text);
    const int64_t offset_value[2] = {noon | utc_kind, -hour}; // kind bits of an offset value are ignored
    EXPECT_EQ(repr(Ref(fn_write_py_date_time_offset(offset_value)).get()),
              "datetime.datetime(2020, 1, 1, 12, 0, tzinfo=datetime.timezone(datetime.timedelta(days=-1, "
              "seconds=82800)))");
    // Ticks past 9999 reach the interpreter's own range check.
    const int64_t beyond[2] = {clr_ticks::value_mask, 0};
    EXPECT_EQ(fn_write_py_date_time(beyond), nullptr);
    // Searching backwards from position 0 can match at the very start alone, so this tests the
    // prefix and leaves the rest of the interpreter's message open.
    EXPECT_EQ(take_error().rfind("ValueError: year ", 0), 0u);
    // A UTC offset of a full day is refused by the interpreter, not wrapped.
    const int64_t day_offset[2] = {noon | (int64_t{2} << 62), 24 * hour};
    EXPECT_EQ(fn_write_py_date_time(day_offset), nullptr);
    EXPECT_EQ(take_error().rfind("ValueError: offset must be a timedelta strictly between", 0), 0u);
}

TEST(ConvDateTime, ReadCallbacksReportOffsets) {
    Ref aware = eval("dt(2020, 1, 1, 12, 0, tzinfo=timezone(timedelta(hours=2)))");
    int64_t out[2] = {0, 0};
    // The result counts the values filled in: 2 for ticks with an offset, 1 for ticks alone and 0
    // for a refusal. After a 1 the second slot has no meaning for the caller.
    EXPECT_EQ(fn_read_py_vers_datetime(aware.get(), out), 2);
    EXPECT_EQ(out[0], ticks_of(2020, 1, 1, 12)); // the local clock, kind 0
    EXPECT_EQ(out[1], 2 * hour);
    Ref naive = eval("dt(2020, 1, 1)");
    EXPECT_EQ(fn_read_py_vers_datetime(naive.get(), out), 1);
    EXPECT_EQ(out[0], 637'134'336'000'000'000);
    Ref t = eval("time(1, tzinfo=timezone(timedelta(hours=-1)))");
    EXPECT_EQ(fn_read_py_vers_time(t.get(), out), 2);
    EXPECT_EQ(out[0], hour);
    EXPECT_EQ(out[1], -hour);
    Ref d = eval("date(1, 1, 2)");
    EXPECT_EQ(fn_read_py_vers_date(d.get(), out), 1);
    // Tick 0 is midnight of 0001-01-01, so the next date is exactly one day of ticks.
    EXPECT_EQ(out[0], clr_ticks::per_day);
    Ref td = eval("timedelta(seconds=1)");
    EXPECT_EQ(fn_read_py_datetimedelta(td.get(), out), 1);
    EXPECT_EQ(out[0], clr_ticks::per_second);
    // A wrong object or a null pointer from managed code is refused, not read.
    EXPECT_EQ(fn_read_py_vers_time(d.get(), out), 0);
    EXPECT_EQ(take_error(), "TypeError: can't build DateTime from 'datetime.date'");
    EXPECT_EQ(fn_read_py_vers_datetime(aware.get(), nullptr), 0);
    EXPECT_EQ(take_error(), "SystemError: fn_read_py_vers_datetime called with a null pointer");
}

TEST(ConvDateTime, TimezoneWriter) {
    // The arguments are the name, its length in characters and the offset in ticks.
    EXPECT_EQ(repr(Ref(fn_write_py_timezone(u"CET", 3, hour)).get()),
              "datetime.timezone(datetime.timedelta(seconds=3600), 'CET')");
    // A null name with the count -1 means no name at all. The offset of -1 hour appears as minus
    // one day plus 82800 seconds, Python's normal form.
    EXPECT_EQ(repr(Ref(fn_write_py_timezone(nullptr, -1, -hour)).get()),
              "datetime.timezone(datetime.timedelta(days=-1, seconds=82800))");
    // A null name with a positive count is refused, and so is the count -2 below, even with text
    // present.
    EXPECT_EQ(fn_write_py_timezone(nullptr, 2, 0), nullptr);
    EXPECT_EQ(take_error(), "SystemError: string builder: invalid text (count 2)");
    EXPECT_EQ(fn_write_py_timezone(u"x", -2, 0), nullptr);
    EXPECT_EQ(take_error(), "SystemError: string builder: invalid text (count -2)");
}

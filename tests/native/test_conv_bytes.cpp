/*
 * Checks how bytes-like Python objects are lent to managed code as a data pointer and a length,
 * and how managed bytes become a bytearray. A successful conversion leaves a buffer view in the
 * builder, which releases it when it is destroyed, so the tests use inner blocks to fix that
 * moment. The callbacks near the end do the same with a raw record that the caller allocates,
 * clears, fills and releases in that order.
 */
#include <string>
#include <vector>

#include "bridge/convert/bytes.h"
#include "tests/native/conv_support.h"

TEST(ConvBytes, ViewsOfBytesLikeObjects) {
    const std::pair<const char*, std::string> cases[] = {
        {"b'abc'", "abc"},
        {"bytearray(b'\\x00\\x01')", std::string("\0\1", 2)},
        {"memoryview(b'xyz')[1:]", "yz"},
        {"b''", ""},
    };
    for (auto& [expression, bytes] : cases) {
        // The object is declared before the builder, so the builder and its view are destroyed
        // first.
        Ref obj = eval(expression);
        PyBytesArgBuilder builder;
        ASSERT_EQ(fn_conv_py_bytes_to_clr_bytes(obj.get(), &builder), 1) << expression;
        const PyBytesArg* info = builder.get_info();
        EXPECT_EQ(info->acquired, 1);
        // The data pointer follows the slice: memoryview(b'xyz')[1:] starts at 'y' with length 2.
        // Empty bytes give length 0 and still count as acquired.
        EXPECT_EQ(std::string(static_cast<const char*>(info->data), info->length), bytes) << expression;
    }
}

TEST(ConvBytes, NoneAndRefusals) {
    PyBytesArgBuilder none;
    EXPECT_EQ(fn_conv_py_bytes_to_clr_bytes(Py_None, &none), 1);
    // A length of -1 stands for the null array and keeps None apart from empty bytes, whose length
    // is 0.
    EXPECT_EQ(none.get_info()->length, -1);
    EXPECT_EQ(none.get_info()->acquired, 0);
    for (auto [expression, error] : {std::pair{"3", "TypeError: can't build byte[] from 'int'"},
                                     std::pair{"'abc'", "TypeError: can't build byte[] from 'str'"}}) {
        Ref obj = eval(expression);
        PyBytesArgBuilder builder;
        EXPECT_EQ(fn_conv_py_bytes_to_clr_bytes(obj.get(), &builder), 0);
        EXPECT_EQ(take_error(), error) << expression;
        // These objects offer no buffer, so there is nothing for the builder to release.
        EXPECT_EQ(builder.get_info()->acquired, 0);
    }
    // A strided view is taken, refused for its layout, and released by its owner: the memoryview can then be
    // released itself, which it refuses while a view of it is held.
    exec("strided = memoryview(bytearray(b'abcd'))[::2]");
    {
        // The step of 2 picks 'a' and 'c', which lie two bytes apart and can't be described by one
        // pointer and a length.
        Ref strided = eval("strided");
        PyBytesArgBuilder builder;
        EXPECT_EQ(fn_conv_py_bytes_to_clr_bytes(strided.get(), &builder), 0);
        EXPECT_EQ(take_error(), "BufferError: buffer is not contiguous");
        // The flag stays 1 although the conversion failed; it is what tells the builder that a
        // view still has to be released at the end of this block.
        EXPECT_EQ(builder.get_info()->acquired, 1);
    }
    exec("strided.release()");
}

TEST(ConvBytes, TooLongBufferIsReleasedByItsOwner) {
    // An anonymous mapping of 2 GiB costs no memory until it is touched.
    exec("big = mmap.mmap(-1, 2**31)");
    Ref big = eval("big");
    {
        PyBytesArgBuilder builder;
        EXPECT_EQ(fn_conv_py_bytes_to_clr_bytes(big.get(), &builder), 0);
        EXPECT_EQ(take_error(), "BufferError: buffer is too long");
        EXPECT_EQ(builder.get_info()->acquired, 1);
        // While the view is held the mapping cannot be closed.
        exec("try:\n    big.close()\n    held = False\nexcept BufferError:\n    held = True");
        EXPECT_EQ(eval("held").get(), Py_True);
    }
    // This succeeds because the builder released its view at the end of the block above.
    exec("big.close()");
}

TEST(ConvBytes, BufferCallbacksForManagedCode) {
    EXPECT_EQ(fn_get_sizeof_py_byffer(), static_cast<int>(sizeof(Py_buffer)));
    // On a 64-bit platform Py_buffer has nine fields of 8 bytes and two ints of 4, which makes 80.
    EXPECT_EQ(fn_get_sizeof_py_byffer(), 80);
    // The filler is non-zero, so the zeros checked below must come from the create callback.
    std::vector<unsigned char> record(fn_get_sizeof_py_byffer(), 0xAB);
    fn_create_py_byffer(record.data());
    for (unsigned char byte : record)
        ASSERT_EQ(byte, 0);

    Ref obj = eval("bytearray(b'data')");
    // The count is taken before the view exists: a held view owns one reference to its object, and
    // the release must give back exactly that one.
    const Py_ssize_t refs = Py_REFCNT(obj.get());
    PyBytesArg info{0, -1, nullptr};
    ASSERT_EQ(fn_read_py_buffer_view(obj.get(), record.data(), &info), 1);
    EXPECT_EQ(info.acquired, 1);
    EXPECT_EQ(std::string(static_cast<const char*>(info.data), info.length), "data");
    EXPECT_EQ(Py_REFCNT(obj.get()), refs + 1);
    fn_release_py_buffer(record.data());
    fn_release_py_buffer(record.data()); // a second release does nothing
    EXPECT_EQ(Py_REFCNT(obj.get()), refs);

    EXPECT_EQ(fn_read_py_buffer_view(obj.get(), nullptr, &info), 0);
    EXPECT_EQ(take_error(), "SystemError: fn_read_py_buffer_view called with a null pointer");
    // A null record is accepted here without an error, unlike in the read callback above.
    fn_release_py_buffer(nullptr);
}

TEST(ConvBytes, BuilderMakesBytearray) {
    // The count of 3 carries the zero byte in the middle through; nothing is measured by a
    // terminator.
    EXPECT_EQ(repr(Ref(fn_conv_clr_bytes_to_py_bytes("a\0b", 3)).get()), "bytearray(b'a\\x00b')");
    // A null pointer is fine as long as the length is 0; with length 2 it is refused below, as is
    // a negative length.
    EXPECT_EQ(repr(Ref(fn_conv_clr_bytes_to_py_bytes(nullptr, 0)).get()), "bytearray(b'')");
    EXPECT_EQ(fn_conv_clr_bytes_to_py_bytes("x", -2), nullptr);
    EXPECT_EQ(take_error(), "SystemError: bytes builder: invalid bytes (length -2)");
    EXPECT_EQ(fn_conv_clr_bytes_to_py_bytes(nullptr, 2), nullptr);
    EXPECT_EQ(take_error(), "SystemError: bytes builder: invalid bytes (length 2)");
}

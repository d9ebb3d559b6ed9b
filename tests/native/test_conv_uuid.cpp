#include <cstring>

#include "bridge/convert/uuid.h"
#include "tests/native/conv_support.h"

TEST(ConvUuid, BytesLeBothWays) {
    const uint8_t guid[16] = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                              0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    Ref value(fn_write_py_guid(guid));
    EXPECT_EQ(repr(value.get()), "UUID('00112233-4455-6677-8899-aabbccddeeff')");
    uint8_t back[16] = {};
    EXPECT_EQ(fn_read_py_guid(value.get(), back), 1);
    EXPECT_EQ(std::memcmp(back, guid, 16), 0);
}

TEST(ConvUuid, ForeignBytesLeIsRefused) {
    exec("class Short(uuid.UUID):\n    @property\n    def bytes_le(self): return b'abc'\n");
    Ref value = eval("Short(int=5)");
    uint8_t out[16] = {};
    EXPECT_EQ(fn_read_py_guid(value.get(), out), 0);
    EXPECT_EQ(take_error(), "TypeError: can't build Guid from 'Short'");
    EXPECT_EQ(fn_read_py_guid(value.get(), nullptr), 0);
    EXPECT_EQ(take_error(), "SystemError: fn_read_py_guid called with a null pointer");
}

"""What the fuzzers found in the decoding of bodies, through the object model: the bytes of every case (its
first byte, which picks an encoding for the fuzzer, left out) read as UTF-8 give text, which written as
UTF-8 reads back the same."""
import os
import unittest

from pexalo.svg import net

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus", "net_text")


class BodyTextCaseTest(unittest.TestCase):
    def test_any_bytes_read_as_text(self):
        for name in sorted(os.listdir(CORPUS)):
            with open(os.path.join(CORPUS, name), "rb") as f:
                body = f.read()[1:]
            with self.subTest(case=name):
                text = net.ByteArrayContent(body).read_as_string()
                self.assertEqual(net.StringContent(text, "utf-8").read_as_string(), text)


if __name__ == "__main__":
    unittest.main()

"""A process locale with a decimal comma for the length of a test, compiled when the system has none."""
import locale
import os
import shutil
import subprocess
import tempfile


def use_decimal_comma(test):
    """Switches `test` to a de_DE locale until its clean-up, or skips it when none can be made."""
    folder = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, folder)
    made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(folder, "de_DE.UTF-8")],
                          capture_output=True) if shutil.which("localedef") else None
    if made is None or made.returncode not in (0, 1):
        test.skipTest("no locale with a decimal comma can be made")
    saved = os.environ.get("LOCPATH")
    os.environ["LOCPATH"] = folder
    before = locale.setlocale(locale.LC_ALL)
    try:
        locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
    except locale.Error:
        test.skipTest("no locale with a decimal comma can be made")
    finally:
        test.addCleanup(locale.setlocale, locale.LC_ALL, before)
        if saved is None:
            del os.environ["LOCPATH"]
        else:
            os.environ["LOCPATH"] = saved
    test.assertEqual(locale.localeconv()["decimal_point"], ",")

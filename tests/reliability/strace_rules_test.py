"""The strace check's rules on calls as strace prints them: what passes and what is a finding."""

import unittest

from strace_check import findings

CASES = [
    # (call, the finding's reason or None when the call is fine)
    ('connect(3, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X1"}, 20) = 0', None),
    ('connect(3, {sa_family=AF_UNIX, sun_path="/tmp/.X11-unix/X12"}, 110) = 0', None),
    ('connect(7, {sa_family=AF_UNIX, sun_path="/nonexistent"}, 14) = -1 ENOENT (No such file or directory)', None),
    ('connect(6, {sa_family=AF_UNIX, sun_path="/var/run/nscd/socket"}, 110) = -1 ENOENT', "connects to a peer other than the X server"),
    ('connect(5, {sa_family=AF_INET, sin_port=htons(80), sin_addr=inet_addr("127.0.0.1")}, 16) = 0', "connects to a peer other than the X server"),
    ("socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 3", None),
    ("socket(AF_INET6, SOCK_DGRAM|SOCK_CLOEXEC, IPPROTO_IP) = 5", "creates a network socket"),
    ('bind(4, {sa_family=AF_UNIX, sun_path="/tmp/x"}, 110) = 0', "offers or pairs a socket"),
    ("socketpair(AF_UNIX, SOCK_STREAM, 0, [4, 5]) = 0", "offers or pairs a socket"),
    ('openat(AT_FDCWD, "/usr/share/fonts/x.ttf", O_RDONLY|O_CLOEXEC) = 9', None),
    ('openat(AT_FDCWD, "/root/.cache/f", O_WRONLY|O_CREAT|O_TRUNC, 0666) = 9', "opens a file for writing"),
    ('openat(AT_FDCWD, "/tmp/f", O_RDWR|O_CLOEXEC) = -1 ENOENT (No such file or directory)', "opens a file for writing"),
    ('open("/tmp/log", O_APPEND) = 3', "opens a file for writing"),
    ('creat("/tmp/f", 0644) = 3', "opens a file for writing"),
    ('mkdir("/tmp/runtime-root", 0700) = -1 EEXIST (File exists)', None),
    ('mkdir("/tmp/runtime-root", 0700) = 0', "changes the file system"),
    ('unlink("/tmp/f") = 0', "changes the file system"),
]


class StraceRules(unittest.TestCase):
    def test_each_call(self):
        for call, reason in CASES:
            with self.subTest(call=call):
                self.assertEqual([r for r, _ in findings([call])], [reason] if reason else [])


if __name__ == "__main__":
    unittest.main()

"""Tests of tools/check-layers on small source trees written by the tests themselves."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), '..', '..', 'tools', 'check-layers')


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        # A three-layer tree: base at the bottom, doc above it, app on top.
        write(self.root, 'DEPS', 'app\n')
        write(self.root, 'main.cpp', '#include "app/Window.h"\n')
        write(self.root, 'base/DEPS', '# the bottom\n')
        write(self.root, 'base/Units.h', '#pragma once\n')
        write(self.root, 'base/image/DEPS', 'base\n')
        write(self.root, 'base/image/Picture.h', '#include "base/Units.h"\n')
        write(self.root, 'base/Folders.cpp', '#include "base/Units.h"\n#include <QString>\n')
        write(self.root, 'doc/DEPS', 'base  # subfolders too\n')
        write(self.root, 'doc/Session.h', '#include "base/Units.h"\n#include "base/image/Picture.h"\n')
        write(self.root, 'doc/detail/Part.cpp', '#include "doc/Session.h"\n')
        write(self.root, 'app/DEPS', 'doc\nbase\n')
        write(self.root, 'app/Window.h', '#include "doc/Session.h"\n#include "ui_window.h"\n')

    def tearDown(self):
        self.dir.cleanup()

    def run_check(self):
        result = subprocess.run([sys.executable, CHECK, self.root], capture_output=True, text=True)
        return result.returncode, result.stdout

    def test_a_tree_whose_includes_run_down_passes(self):
        code, out = self.run_check()
        self.assertEqual((code, out), (0, ''))

    def test_an_upward_include_fails_and_names_the_file_and_line(self):
        write(self.root, 'doc/Session.cpp', '#include "doc/Session.h"\n\n#include "app/Window.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('doc/Session.cpp:3: includes app/Window.h, but doc/DEPS does not list app', out)

    def test_an_include_across_between_unlisted_siblings_fails(self):
        write(self.root, 'tools/DEPS', 'base\n')
        write(self.root, 'tools/Pen.h', '#include "doc/Session.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('tools/Pen.h:1: includes doc/Session.h', out)

    def test_a_subfolder_with_its_own_deps_is_a_layer_of_its_own(self):
        # base/image lists base, so base may not include base/image back without listing it.
        write(self.root, 'base/Scale.cpp', '#include "base/image/Picture.h"\n')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('base/Scale.cpp:1: includes base/image/Picture.h, but base/DEPS does not list base/image', out)

    def test_listings_that_form_a_cycle_fail(self):
        write(self.root, 'base/DEPS', 'app\n')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('DEPS files form a cycle', out)

    def test_a_listing_of_a_missing_folder_fails(self):
        write(self.root, 'doc/DEPS', 'base\nbsae\n')
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('doc/DEPS:2: lists bsae, which is no folder', out)

    def test_a_source_file_outside_every_layer_fails(self):
        os.remove(os.path.join(self.root, 'DEPS'))
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('main.cpp: no DEPS file in its folder or above', out)


if __name__ == '__main__':
    unittest.main()

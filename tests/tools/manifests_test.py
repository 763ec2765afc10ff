"""tools/manifests.py: the manifests it writes follow their managers'
rules, and a table of manifests, each broken in one way, is refused for
that rule."""

import copy
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "..", "tools", "manifests.py")
sys.path.insert(0, os.path.dirname(TOOL))
import manifests  # noqa: E402

REPOSITORY = "example-owner/pathseek"
SHA = "ab" * 32


def written():
    """The manifests as the writer makes them: Scoop's, then winget's by kind."""
    _, winget = manifests.winget_manifests(REPOSITORY, "1.2.0", "2026-12-23", SHA)
    return manifests.scoop_manifest(REPOSITORY, "1.2.0", SHA), {kind: m for _, m, kind in winget}


def broken(change):
    scoop, winget = written()
    change(scoop, winget)
    return scoop, winget


def check_all(scoop, winget):
    problems = manifests.check_scoop(scoop)
    for manifest in winget.values():
        problems += manifests.check_winget(manifest)
    names = {}
    for kind, manifest in winget.items():
        identifier = manifest.get("PackageIdentifier")
        name = {"version": "%s.yaml", "installer": "%s.installer.yaml",
                "defaultLocale": "%s.locale.en-US.yaml"}[kind] % identifier
        names[name] = manifest
    return problems + manifests.check_set(names)


def nested(winget):
    return winget["installer"]["NestedInstallerFiles"]


ROWS = [
    # winget: required fields
    ("version without DefaultLocale", lambda s, w: w["version"].pop("DefaultLocale"),
     "DefaultLocale is required"),
    ("installer without Installers", lambda s, w: w["installer"].pop("Installers"), "Installers is required"),
    ("installer without a hash", lambda s, w: w["installer"]["Installers"][0].pop("InstallerSha256"),
     "Installers[0].InstallerSha256 is required"),
    ("default locale without a licence", lambda s, w: w["defaultLocale"].pop("License"), "License is required"),
    ("default locale without a short description", lambda s, w: w["defaultLocale"].pop("ShortDescription"),
     "ShortDescription is required"),
    ("a manifest of another type", lambda s, w: w["version"].update(ManifestType="singleton"),
     "ManifestType must be"),
    # winget: identifier, version and locale patterns
    ("an identifier of one part", lambda s, w: [m.update(PackageIdentifier="pathseek") for m in w.values()],
     "is not of the form Publisher.Package"),
    ("an identifier part of 33 characters",
     lambda s, w: [m.update(PackageIdentifier="x" * 33 + ".pathseek") for m in w.values()],
     "is not of the form Publisher.Package"),
    ("an identifier with a blank", lambda s, w: [m.update(PackageIdentifier="ex ample.pathseek") for m in w.values()],
     "is not of the form Publisher.Package"),
    ("a version with a slash", lambda s, w: [m.update(PackageVersion="1.2/0") for m in w.values()],
     "has characters a version may not hold"),
    ("a manifest version of two parts", lambda s, w: w["installer"].update(ManifestVersion="1.10"),
     "is not of the form X.Y.Z"),
    ("another manifest version", lambda s, w: w["installer"].update(ManifestVersion="1.9.0"),
     "these rules are those of 1.10.0"),
    ("a locale that is none", lambda s, w: w["defaultLocale"].update(PackageLocale="english_US"),
     "is not a locale"),
    # winget: hash, address, lengths
    ("a hash of 63 digits", lambda s, w: w["installer"]["Installers"][0].update(InstallerSha256="A" * 63),
     "is not 64 hexadecimal digits"),
    ("a hash with a letter past F", lambda s, w: w["installer"]["Installers"][0].update(InstallerSha256="G" * 64),
     "is not 64 hexadecimal digits"),
    ("an ftp address", lambda s, w: w["installer"]["Installers"][0].update(InstallerUrl="ftp://example/x.zip"),
     "is not an http or https address"),
    ("an unknown architecture", lambda s, w: w["installer"]["Installers"][0].update(Architecture="i386"),
     "Architecture 'i386' is not one of"),
    ("a publisher of one character", lambda s, w: w["defaultLocale"].update(Publisher="x"),
     "Publisher must be a text of 2 to 256 characters"),
    ("a tag of 41 characters", lambda s, w: w["defaultLocale"]["Tags"].append("t" * 41), "Tags must be"),
    # winget: what a zip needs
    ("a zip without its nested type", lambda s, w: w["installer"].pop("NestedInstallerType"),
     "a zip needs a NestedInstallerType"),
    ("a zip of an unknown nested type", lambda s, w: w["installer"].update(NestedInstallerType="zip"),
     "NestedInstallerType 'zip' is not a known type"),
    ("a zip without its nested files", lambda s, w: w["installer"].pop("NestedInstallerFiles"),
     "a zip needs NestedInstallerFiles"),
    ("an alias of 41 characters", lambda s, w: nested(w)[0].update(PortableCommandAlias="a" * 41),
     "PortableCommandAlias must be 1 to 40 characters"),
    ("an empty alias", lambda s, w: nested(w)[1].update(PortableCommandAlias=""),
     "PortableCommandAlias must be 1 to 40 characters"),
    ("two files under one alias", lambda s, w: nested(w)[1].update(PortableCommandAlias="pathseek"),
     "the same PortableCommandAlias"),
    ("a portable file without an alias", lambda s, w: nested(w)[2].pop("PortableCommandAlias"),
     "needs a PortableCommandAlias"),
    ("a nested file without its path", lambda s, w: nested(w)[0].pop("RelativeFilePath"),
     "RelativeFilePath must be a path of 1 to 512 characters"),
    ("no installer type at all", lambda s, w: w["installer"].pop("InstallerType"), "InstallerType is required"),
    # winget: the three together
    ("manifests of two versions", lambda s, w: w["defaultLocale"].update(PackageVersion="1.2.1"),
     "disagree on PackageVersion"),
    # Scoop
    ("Scoop without a version", lambda s, w: s.pop("version"), "version is required"),
    ("Scoop without a hash", lambda s, w: s.pop("hash"), "hash is required"),
    ("Scoop with a short hash", lambda s, w: s.update(hash="ab" * 31), "hash 'ab"),
    ("Scoop with an unknown algorithm", lambda s, w: s.update(hash="sha384:" + "ab" * 48), "hash 'sha384:"),
    ("Scoop with a variable in its address", lambda s, w: s.update(url=s["url"].replace("1.2.0", "$version")),
     "is not an address without variables"),
    ("Scoop with a version holding a blank", lambda s, w: s.update(version="1.2 0"),
     "holds characters a version may not hold"),
    ("Scoop with an unknown field", lambda s, w: s.update(homepages=s["homepage"]),
     "'homepages' is not a field of a Scoop manifest"),
    ("Scoop without its programs", lambda s, w: s.pop("bin"), "bin is required"),
    ("Scoop whose update has no version in it", lambda s, w: s["autoupdate"].update(url=s["url"]),
     "autoupdate needs a url with $version"),
]


class Manifests(unittest.TestCase):
    def test_the_written_manifests_follow_the_rules(self):
        self.assertEqual([], check_all(*written()))

    def test_each_broken_manifest_is_refused_for_its_rule(self):
        for name, change, reason in ROWS:
            with self.subTest(name):
                problems = check_all(*broken(change))
                self.assertTrue(any(reason in p for p in problems),
                                "wanted %r among %r" % (reason, problems))

    def test_the_command_writes_and_checks_files(self):
        with tempfile.TemporaryDirectory() as folder:
            zip_path = os.path.join(folder, "pathseek-1.2.0-win32.zip")
            with open(zip_path, "wb") as f:
                f.write(b"a release zip")
            out = os.path.join(folder, "dist")
            subprocess.run([sys.executable, TOOL, "write", "--repository", REPOSITORY, "--version", "1.2.0",
                            "--date", "2026-12-23", "--zip", zip_path, "--out", out], check=True,
                           capture_output=True)
            files = [os.path.join(out, "pathseek.json")] + sorted(
                os.path.join(out, "winget", n) for n in os.listdir(os.path.join(out, "winget")))
            self.assertEqual(["example-owner.pathseek.installer.yaml", "example-owner.pathseek.locale.en-US.yaml",
                              "example-owner.pathseek.yaml"], [os.path.basename(f) for f in files[1:]])
            run = subprocess.run([sys.executable, TOOL, "check", "--zip", zip_path] + files,
                                 capture_output=True, text=True)
            self.assertEqual(0, run.returncode, run.stdout)
            # Another zip: its hash and name are not the ones the manifests give.
            other = os.path.join(folder, "pathseek-1.2.1-win32.zip")
            with open(other, "wb") as f:
                f.write(b"another zip")
            run = subprocess.run([sys.executable, TOOL, "check", "--zip", other] + files,
                                 capture_output=True, text=True)
            self.assertEqual(1, run.returncode, run.stdout)
            self.assertIn("the hash is not the SHA-256 of pathseek-1.2.1-win32.zip", run.stdout)
            # A file whose name is not the one its kind and identifier give.
            renamed = os.path.join(out, "winget", "pathseek.yaml")
            os.rename(files[3], renamed)
            run = subprocess.run([sys.executable, TOOL, "check"] + files[:3] + [renamed],
                                 capture_output=True, text=True)
            self.assertEqual(1, run.returncode, run.stdout)
            self.assertIn("is named example-owner.pathseek.yaml", run.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)

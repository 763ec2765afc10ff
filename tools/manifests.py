#!/usr/bin/env python3
"""The package managers' manifests of a release zip.

    tools/manifests.py write --repository OWNER/NAME --version X.Y.Z --date YYYY-MM-DD
                             --zip ZIP --out DIR
    tools/manifests.py check [--zip ZIP] MANIFEST...

write puts the Scoop manifest into DIR/pathseek.json and the three winget
manifests (version, installer, default locale; manifest version 1.10.0)
into DIR/winget/. All three programs become commands: pathseek,
pathseek-ed1 and pathseek-ed2.

check holds each manifest to the rules its manager documents: winget's
schemas of manifest version 1.10.0 (required fields, the identifier,
version and locale patterns, the hash format, addresses, lengths, and for a
zip the nested installer type and files with their command aliases), and
Scoop's manifest schema (its known fields, the version pattern, addresses
without variables, hashes), together with what every manifest of Scoop's
buckets carries (a description, a homepage, a licence). With --zip it also
checks that the manifests name that zip and its SHA-256. It prints one line
per broken rule and ends with status 1 when there is any.
"""

import argparse
import hashlib
import json
import os
import re
import sys

import yaml

MANIFEST_VERSION = "1.10.0"
LOCALE = "en-US"
PROGRAMS = ["pathseek.exe", "pathseek-ed1.exe", "pathseek-ed2.exe"]
DESCRIPTION = "Finds the file that a command name resolves to along PATH, as the command processor would."
LICENSE_ID = "MIT"

# winget, manifest version 1.10.0.
IDENTIFIER = re.compile(r'^[^.\s\\/:*?"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?"<>|\x01-\x1f]{1,32}){1,7}$')
PACKAGE_VERSION = re.compile(r'^[^\\/:*?"<>|\x01-\x1f]+$')
LOCALE_PATTERN = re.compile(r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$")
_PART = r"(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])"
MANIFEST_VERSION_PATTERN = re.compile(r"^%s(\.%s){2}$" % (_PART, _PART))
URL = re.compile(r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$")
SHA256 = re.compile(r"^[A-Fa-f0-9]{64}$")
DATE = re.compile(r"^\d{4}-\d{2}-\d{2}$")
ARCHITECTURES = {"x86", "x64", "arm", "arm64", "neutral"}
INSTALLER_TYPES = {"msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa",
                   "portable", "advancedInstaller"}
NESTED_TYPES = INSTALLER_TYPES - {"zip", "pwa"}
REQUIRED = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName",
                      "License", "ShortDescription", "ManifestType", "ManifestVersion"],
}
# The default locale's texts: (least, most) characters.
TEXT_LENGTHS = {"Publisher": (2, 256), "PackageName": (2, 256), "License": (3, 512),
                "ShortDescription": (3, 256), "Description": (3, 10000), "Author": (2, 256),
                "Copyright": (3, 512), "Moniker": (1, 40)}
URL_FIELDS = ["PublisherUrl", "PublisherSupportUrl", "PrivacyUrl", "PackageUrl", "LicenseUrl",
              "CopyrightUrl", "ReleaseNotesUrl", "PurchaseUrl"]

# Scoop.
SCOOP_FIELDS = {"##", "_comment", "architecture", "autoupdate", "bin", "persist", "checkver", "cookie",
                "depends", "description", "env_add_path", "env_set", "extract_dir", "extract_to", "hash",
                "homepage", "innosetup", "installer", "license", "msi", "notes", "post_install",
                "pre_install", "psmodule", "shortcuts", "suggest", "uninstaller", "url", "version"}
SCOOP_VERSION = re.compile(r"^[\w\-.+_]+$")
SCOOP_HASH = re.compile(r"^([a-fA-F0-9]{64}|(sha1|sha256|sha512|md5):([a-fA-F0-9]{32}|[a-fA-F0-9]{40}"
                        r"|[a-fA-F0-9]{64}|[a-fA-F0-9]{128}))$")
SCOOP_URL = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*://[^\s$]+$")


# --- writing ---------------------------------------------------------------

def release_address(repository, version):
    return "https://github.com/%s/releases/download/v%s/pathseek-%s-win32.zip" % (repository, version, version)


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest()


def winget_manifests(repository, version, date, sha256):
    owner = repository.split("/")[0]
    identifier = os.environ.get("PATHSEEK_WINGET_ID") or owner + ".pathseek"
    home = "https://github.com/" + repository
    common = {"PackageIdentifier": identifier, "PackageVersion": version}
    version_manifest = dict(common, DefaultLocale=LOCALE, ManifestType="version",
                            ManifestVersion=MANIFEST_VERSION)
    installer = dict(common)
    installer.update({
        "InstallerType": "zip",
        "NestedInstallerType": "portable",
        "NestedInstallerFiles": [{"RelativeFilePath": p, "PortableCommandAlias": p[:-4]} for p in PROGRAMS],
        "ReleaseDate": date,
        "Installers": [{"Architecture": "x86", "InstallerUrl": release_address(repository, version),
                        "InstallerSha256": sha256.upper()}],
        "ManifestType": "installer",
        "ManifestVersion": MANIFEST_VERSION,
    })
    locale = dict(common)
    locale.update({
        "PackageLocale": LOCALE,
        "Publisher": owner,
        "PublisherUrl": "https://github.com/" + owner,
        "PackageName": "pathseek",
        "PackageUrl": home,
        "License": LICENSE_ID,
        "LicenseUrl": "%s/blob/v%s/LICENSE" % (home, version),
        "ShortDescription": DESCRIPTION,
        "Moniker": "pathseek",
        "Tags": ["command-line", "path", "pathext", "cli"],
        "ReleaseNotesUrl": "%s/releases/tag/v%s" % (home, version),
        "ManifestType": "defaultLocale",
        "ManifestVersion": MANIFEST_VERSION,
    })
    return identifier, [("%s.yaml" % identifier, version_manifest, "version"),
                        ("%s.installer.yaml" % identifier, installer, "installer"),
                        ("%s.locale.%s.yaml" % (identifier, LOCALE), locale, "defaultLocale")]


def scoop_manifest(repository, version, sha256):
    home = "https://github.com/" + repository
    return {
        "version": version,
        "description": DESCRIPTION,
        "homepage": home,
        "license": LICENSE_ID,
        "url": release_address(repository, version),
        "hash": sha256,
        "bin": PROGRAMS,
        "checkver": {"github": home},
        "autoupdate": {
            "url": "%s/releases/download/v$version/pathseek-$version-win32.zip" % home,
            "hash": {"url": "$baseurl/SHA256SUMS"},
        },
    }


def write(args):
    if not re.match(r"^[A-Za-z0-9-]+/[A-Za-z0-9._-]+$", args.repository):
        sys.exit("manifests: the repository is OWNER/NAME, not %r" % args.repository)
    sha256 = sha256_of(args.zip)
    os.makedirs(os.path.join(args.out, "winget"), exist_ok=True)
    with open(os.path.join(args.out, "pathseek.json"), "w", encoding="utf-8") as f:
        json.dump(scoop_manifest(args.repository, args.version, sha256), f, indent=4)
        f.write("\n")
    _, manifests = winget_manifests(args.repository, args.version, args.date, sha256)
    for name, manifest, kind in manifests:
        with open(os.path.join(args.out, "winget", name), "w", encoding="utf-8") as f:
            f.write("# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.%s.schema.json\n\n"
                    % (kind.lower(), MANIFEST_VERSION))
            yaml.safe_dump(manifest, f, sort_keys=False, allow_unicode=True, width=1000)
    print("== manifests for %s in %s" % (args.repository, args.out), file=sys.stderr)


# --- checking --------------------------------------------------------------

def bad_text(value, pattern, most=None):
    """True when a value is given but is not a text that matches pattern
    and holds at most most characters."""
    return value is not None and (not isinstance(value, str) or (most is not None and len(value) > most)
                                  or not pattern.match(value))


def check_text(problems, manifest, field, lengths):
    value = manifest.get(field)
    if value is None:
        return
    least, most = lengths
    if not isinstance(value, str) or not least <= len(value) <= most:
        problems.append("%s must be a text of %d to %d characters" % (field, least, most))


def check_winget(manifest):
    problems = []
    kind = manifest.get("ManifestType")
    if kind not in REQUIRED:
        return ["ManifestType must be version, installer or defaultLocale, not %r" % kind]
    for field in REQUIRED[kind]:
        if manifest.get(field) in (None, "", []):
            problems.append("%s is required" % field)
    identifier = manifest.get("PackageIdentifier")
    if bad_text(identifier, IDENTIFIER, 128):
        problems.append("PackageIdentifier %r is not of the form Publisher.Package" % identifier)
    version = manifest.get("PackageVersion")
    if bad_text(version, PACKAGE_VERSION, 128):
        problems.append("PackageVersion %r has characters a version may not hold" % version)
    manifest_version = manifest.get("ManifestVersion")
    if bad_text(manifest_version, MANIFEST_VERSION_PATTERN):
        problems.append("ManifestVersion %r is not of the form X.Y.Z" % manifest_version)
    elif manifest_version is not None and manifest_version != MANIFEST_VERSION:
        problems.append("ManifestVersion is %s; these rules are those of %s" % (manifest_version, MANIFEST_VERSION))
    for field in ("DefaultLocale", "PackageLocale"):
        value = manifest.get(field)
        if bad_text(value, LOCALE_PATTERN, 20):
            problems.append("%s %r is not a locale such as en-US" % (field, value))
    if kind == "installer":
        problems += check_installers(manifest)
    if kind == "defaultLocale":
        for field, lengths in TEXT_LENGTHS.items():
            check_text(problems, manifest, field, lengths)
        for field in URL_FIELDS:
            value = manifest.get(field)
            if bad_text(value, URL, 2048):
                problems.append("%s %r is not an http or https address" % (field, value))
        tags = manifest.get("Tags")
        if tags is not None and (not isinstance(tags, list) or len(tags) > 16
                                 or any(not isinstance(t, str) or not 1 <= len(t) <= 40 for t in tags)):
            problems.append("Tags must be at most 16 texts of 1 to 40 characters")
    return problems


def check_installers(manifest):
    problems = []
    installers = manifest.get("Installers")
    if installers is None:
        return problems
    if not isinstance(installers, list) or not 1 <= len(installers) <= 1024:
        return ["Installers must list 1 to 1024 installers"]
    date = manifest.get("ReleaseDate")
    if date is not None and not DATE.match(str(date)):
        problems.append("ReleaseDate %r is not a date YYYY-MM-DD" % date)
    for k, installer in enumerate(installers):
        where = "Installers[%d]" % k
        if not isinstance(installer, dict):
            problems.append("%s is not a mapping" % where)
            continue
        merged = dict(manifest, **installer)
        for field in ("Architecture", "InstallerUrl", "InstallerSha256"):
            if installer.get(field) in (None, ""):
                problems.append("%s.%s is required" % (where, field))
        if installer.get("Architecture") not in (None, "") and installer["Architecture"] not in ARCHITECTURES:
            problems.append("%s.Architecture %r is not one of %s" % (where, installer["Architecture"],
                                                                     ", ".join(sorted(ARCHITECTURES))))
        url = installer.get("InstallerUrl")
        if url != "" and bad_text(url, URL, 2048):
            problems.append("%s.InstallerUrl %r is not an http or https address" % (where, url))
        sha = installer.get("InstallerSha256")
        if sha != "" and bad_text(sha, SHA256):
            problems.append("%s.InstallerSha256 is not 64 hexadecimal digits" % where)
        kind = merged.get("InstallerType")
        if kind is None:
            problems.append("%s: InstallerType is required, for the manifest or the installer" % where)
        elif kind not in INSTALLER_TYPES:
            problems.append("%s: InstallerType %r is not a known type" % (where, kind))
        if kind != "zip":
            continue
        nested = merged.get("NestedInstallerType")
        if nested is None:
            problems.append("%s: a zip needs a NestedInstallerType" % where)
        elif nested not in NESTED_TYPES:
            problems.append("%s: NestedInstallerType %r is not a known type" % (where, nested))
        files = merged.get("NestedInstallerFiles")
        if not files:
            problems.append("%s: a zip needs NestedInstallerFiles" % where)
            continue
        if not isinstance(files, list) or len(files) > 1024:
            problems.append("%s: NestedInstallerFiles must list at most 1024 files" % where)
            continue
        aliases = []
        for j, entry in enumerate(files):
            path = entry.get("RelativeFilePath") if isinstance(entry, dict) else None
            if not isinstance(path, str) or not 1 <= len(path) <= 512:
                problems.append("%s: NestedInstallerFiles[%d].RelativeFilePath must be a path of 1 to 512 "
                                "characters" % (where, j))
            alias = entry.get("PortableCommandAlias") if isinstance(entry, dict) else None
            if alias is not None:
                if not isinstance(alias, str) or not 1 <= len(alias) <= 40:
                    problems.append("%s: NestedInstallerFiles[%d].PortableCommandAlias must be 1 to 40 "
                                    "characters" % (where, j))
                aliases.append(alias)
            elif nested == "portable" and len(files) > 1:
                problems.append("%s: NestedInstallerFiles[%d] needs a PortableCommandAlias: several "
                                "portable files share no name" % (where, j))
        if len(set(map(str, aliases))) != len(aliases):
            problems.append("%s: two nested files have the same PortableCommandAlias" % where)
    return problems


def check_scoop(manifest):
    if not isinstance(manifest, dict):
        return ["the manifest is not a JSON object"]
    problems = ["%r is not a field of a Scoop manifest" % field for field in sorted(set(manifest) - SCOOP_FIELDS)]
    for field in ("version", "description", "homepage", "license", "url", "hash", "bin"):
        if manifest.get(field) in (None, "", []):
            problems.append("%s is required" % field)
    version = manifest.get("version")
    if version != "" and bad_text(version, SCOOP_VERSION):
        problems.append("version %r holds characters a version may not hold" % version)
    urls = manifest.get("url")
    urls = urls if isinstance(urls, list) else [urls] if urls is not None else []
    for url in urls:
        if not isinstance(url, str) or not SCOOP_URL.match(url):
            problems.append("url %r is not an address without variables" % url)
    hashes = manifest.get("hash")
    hashes = hashes if isinstance(hashes, list) else [hashes] if hashes is not None else []
    for value in hashes:
        if not isinstance(value, str) or not SCOOP_HASH.match(value):
            problems.append("hash %r is neither 64 hexadecimal digits nor ALGORITHM:DIGITS" % value)
    if urls and hashes and len(urls) != len(hashes):
        problems.append("url and hash must come in pairs")
    homepage = manifest.get("homepage")
    if homepage != "" and bad_text(homepage, SCOOP_URL):
        problems.append("homepage %r is not an address" % homepage)
    licence = manifest.get("license")
    if isinstance(licence, dict):
        if not licence.get("identifier"):
            problems.append("license needs an identifier")
    elif licence not in (None, "") and not isinstance(licence, str):
        problems.append("license must be an identifier or an object with one")
    binaries = manifest.get("bin")
    if binaries not in (None, "", []) and not isinstance(binaries, (str, list)):
        problems.append("bin must be a program or a list of them")
    checkver = manifest.get("checkver")
    if isinstance(checkver, dict) and "github" in checkver and not SCOOP_URL.match(str(checkver["github"])):
        problems.append("checkver.github %r is not an address" % checkver["github"])
    autoupdate = manifest.get("autoupdate")
    if autoupdate is not None:
        if not isinstance(autoupdate, dict) or "$version" not in str(autoupdate.get("url", "")):
            problems.append("autoupdate needs a url with $version in it")
    return problems


def load(path):
    with open(path, encoding="utf-8") as f:
        if path.endswith(".json"):
            return json.load(f)
        return yaml.safe_load(f)


def check(args):
    problems = []
    winget = {}
    for path in args.manifests:
        name = os.path.basename(path)
        try:
            manifest = load(path)
        except (OSError, ValueError, yaml.YAMLError) as error:
            problems.append("%s: cannot be read: %s" % (name, error))
            continue
        if path.endswith(".json"):
            found = check_scoop(manifest)
        elif isinstance(manifest, dict):
            found = check_winget(manifest)
            winget[name] = manifest
        else:
            found = ["the manifest is not a mapping"]
        problems += ["%s: %s" % (name, p) for p in found]
        if args.zip and isinstance(manifest, dict):
            problems += ["%s: %s" % (name, p) for p in check_zip(manifest, args.zip)]
    problems += check_set(winget)
    for problem in problems:
        print(problem)
    if not problems:
        print("== %d manifests follow their managers' rules" % len(args.manifests), file=sys.stderr)
    return 1 if problems else 0


def check_set(winget):
    """The winget manifests given together: one package, one version, one
    of each kind, each in the file its kind and identifier name."""
    if not winget:
        return []
    problems = []
    kinds = {}
    for name, manifest in winget.items():
        kinds.setdefault(manifest.get("ManifestType"), []).append(name)
    for kind in REQUIRED:
        if len(kinds.get(kind, [])) != 1:
            problems.append("winget: %d %s manifests, not one" % (len(kinds.get(kind, [])), kind))
    for field in ("PackageIdentifier", "PackageVersion"):
        if len({str(m.get(field)) for m in winget.values()}) > 1:
            problems.append("winget: the manifests disagree on %s" % field)
    versions = [m for m in winget.values() if m.get("ManifestType") == "version"]
    locales = [m for m in winget.values() if m.get("ManifestType") == "defaultLocale"]
    if versions and locales and versions[0].get("DefaultLocale") != locales[0].get("PackageLocale"):
        problems.append("winget: DefaultLocale is not the default locale manifest's PackageLocale")
    for name, manifest in winget.items():
        identifier = manifest.get("PackageIdentifier")
        want = {"version": "%s.yaml", "installer": "%s.installer.yaml",
                "defaultLocale": "%s.locale." + str(manifest.get("PackageLocale")) + ".yaml"}
        pattern = want.get(manifest.get("ManifestType"))
        if pattern and name != pattern % identifier:
            problems.append("%s: a %s manifest of %s is named %s" % (name, manifest.get("ManifestType"),
                                                                      identifier, pattern % identifier))
    return problems


def check_zip(manifest, zip_path):
    sha256 = sha256_of(zip_path)
    zip_name = os.path.basename(zip_path)
    if "Installers" in manifest:
        entries = [(i.get("InstallerUrl"), i.get("InstallerSha256")) for i in manifest["Installers"]
                   if isinstance(i, dict)]
    elif "hash" in manifest:
        entries = [(manifest.get("url"), manifest.get("hash"))]
    else:
        return []
    problems = []
    for url, digest in entries:
        if not str(url).endswith("/" + zip_name):
            problems.append("the address %s does not name %s" % (url, zip_name))
        if str(digest).lower() != sha256:
            problems.append("the hash is not the SHA-256 of %s" % zip_name)
    return problems


def main():
    parser = argparse.ArgumentParser(description="Writes or checks pathseek's Scoop and winget manifests.")
    commands = parser.add_subparsers(dest="command", required=True)
    w = commands.add_parser("write")
    w.add_argument("--repository", required=True, help="OWNER/NAME on GitHub")
    w.add_argument("--version", required=True)
    w.add_argument("--date", required=True, help="the release date, YYYY-MM-DD")
    w.add_argument("--zip", required=True)
    w.add_argument("--out", required=True)
    c = commands.add_parser("check")
    c.add_argument("--zip", help="the release zip the manifests must name")
    c.add_argument("manifests", nargs="+")
    args = parser.parse_args()
    if args.command == "write":
        write(args)
        return 0
    return check(args)


if __name__ == "__main__":
    sys.exit(main())

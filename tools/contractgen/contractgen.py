#!/usr/bin/env python3
"""Generates the C++ data-contract classes and registration tables of the
service contract modules from their definition files (src/contracts/defs).

Usage: contractgen.py OUTDIR DEF...

For every definition file NAME.def it writes OUTDIR/NAME_types.h (declarations,
interfaces, registration entry point), OUTDIR/NAME.h (the classes) and
OUTDIR/NAME.cpp.
A `model` file defines types shared by several units; a `unit` file is a
contract module: its interfaces, its own types and the model types it
registers (`uses MODEL TAG`). Only the Python standard library is used.

Definition format (one statement per line, '#' starts a comment line):

  unit NAME | model NAME          what the file defines
  uses MODEL TAG                  register the model's types tagged TAG
  elements all                    every complex type has an element class
  namespace LABEL "URI"           an XML namespace, referred to by LABEL
  in LABEL                        the namespace of the types that follow
  array XMLNAME of ITEM [TAGS] [element]
  enum NAME [TAGS]: V1, V2, ...   values are wire names, letter for letter
  text NAME                       a named text type
  type NAME [TAGS] [extends BASE] [element] [xml "XMLNAME"]
    Member?: Type? (notes)        ? after the name: optional; after the type:
                                  nillable; notes: repeated, unqualified,
                                  schema-ref, no-items, items "NAME"
  interface NAME
    namespace "URI" | encoding "E" | action "PATTERN"
    style document | elements wcf | returns element
    Op(p: T, inout p: T, out p: T) -> Result | none
    register method OP 'ATTRIBUTES' OPTIONS
    register param OP PARAM 'ATTRIBUTES' OPTIONS

Type references are XML names, prefixed by the end of their namespace label
where a name occurs in several namespaces (WebService.Carga.Protocolos).
"""

import os
import re
import sys

BUILTINS = {
    'string': ('soap::tiString', 'QString'),
    'int': ('soap::tiInt', 'qint32'),
    'long': ('soap::tiLong', 'qint64'),
    'short': ('soap::tiShort', 'qint16'),
    'byte': ('soap::tiByte', 'quint8'),
    'boolean': ('soap::tiBoolean', 'bool'),
    'double': ('soap::tiDouble', 'double'),
    'decimal': ('soap::tiDecimal', 'soap::TXSDecimal *'),
    'dateTime': ('soap::tiDateTime', 'soap::TXSDateTime *'),
    'anyType': ('soap::tiVariant', 'QVariant'),
    'xml': ('soap::tiXmlDocument', 'soap::XmlDocumentRef'),
}
OWNED_BUILTINS = {'decimal', 'dateTime'}
SCALARS = {'int', 'long', 'short', 'byte', 'boolean', 'double'}

CPP_KEYWORDS = set('''alignas alignof and and_eq asm auto bitand bitor bool break case catch
char char8_t char16_t char32_t class compl concept const consteval constexpr constinit
const_cast continue co_await co_return co_yield decltype default delete do double
dynamic_cast else enum explicit export extern false float for friend goto if inline int
long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected
public register reinterpret_cast requires return short signed sizeof static static_assert
static_cast struct switch template this thread_local throw true try typedef typeid typename
union unsigned using virtual void volatile wchar_t while xor xor_eq
NULL TRUE FALSE EOF errno assert emit signals slots foreach forever
typeInfo isStored liveInstances'''.split())

ALIAS = 'kc_'  # namespace alias that qualifies every generated type reference


class DefError(Exception):
    pass


def ident(name):
    """A C++ identifier for a wire name (non-ASCII letters folded, keywords escaped)."""
    folded = name.translate(str.maketrans('çÇãÃáÁàâêéÉíóôõúü', 'cCaAaAaaeeEiooouu'))
    folded = re.sub(r'[^A-Za-z0-9_]', '_', folded)
    if folded in CPP_KEYWORDS or folded[0].isdigit():
        folded += '_'
    return folded


def cstr(s):
    if s is None:
        return 'nullptr'
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


class Member:
    def __init__(self, name, optional, ref, nillable, notes, line):
        self.name, self.optional, self.ref, self.nillable = name, optional, ref, nillable
        self.notes, self.line = notes, line
        self.type = None  # resolved Type or builtin name

    def options(self):
        o = 1 if self.optional else 0
        o |= 2 if 'repeated' in self.notes else 0
        o |= 4 if self.nillable else 0
        o |= 8 if 'unqualified' in self.notes else 0
        o |= 128 if 'schema-ref' in self.notes else 0
        return o


class Type:
    def __init__(self, kind, name, ns, tags, file, line):
        self.kind, self.name, self.ns, self.tags, self.file, self.line = kind, name, ns, tags, file, line
        self.xml = name
        self.members = []
        self.base_ref = None
        self.base = None
        self.element = False
        self.values = []
        self.item_ref = None
        self.item = None
        self.cpp = None       # C++ name of the type form
        self.elem_cpp = None  # C++ name of the element form

    def ti(self, qualify):
        return qualify(self) + '::ti_' + self.cpp

    def elem_ti(self, qualify):
        return qualify(self) + '::ti_' + self.elem_cpp


class Param:
    def __init__(self, name, mode, ref, nillable):
        self.name, self.mode, self.ref, self.nillable = name, mode, ref, nillable
        self.type = None


class Op:
    def __init__(self, name, params, result_ref, result_nillable):
        self.name, self.params = name, params
        self.result_ref, self.result_nillable = result_ref, result_nillable
        self.result = None


class Interface:
    def __init__(self, name):
        self.name = name
        self.props = {}
        self.ops = []
        self.explicit = []  # ('method', op, attrs, options) / ('param', op, param, attrs, options)


class DefFile:
    def __init__(self, path):
        self.path = path
        self.base = os.path.splitext(os.path.basename(path))[0]
        self.kind = None
        self.name = None
        self.uses = None  # (model name, tag)
        self.elements_all = False
        self.namespaces = {}  # label -> uri
        self.types = []
        self.interfaces = []
        self.model = None

    # ---------------------------------------------------------------- parsing
    def parse(self):
        cur_ns = None
        block = None
        with open(self.path, encoding='utf-8') as f:
            lines = f.read().split('\n')
        for no, raw in enumerate(lines, 1):
            if not raw.strip() or raw.lstrip().startswith('#'):
                continue
            where = '%s:%d' % (self.path, no)
            try:
                if raw.startswith(' '):
                    if block is None:
                        raise DefError('indented line outside a type or interface')
                    self._parse_inner(block, raw.strip(), where)
                    continue
                block = None
                words = raw.split()
                kw = words[0]
                if kw in ('unit', 'model'):
                    self.kind, self.name = kw, words[1]
                elif kw == 'uses':
                    self.uses = (words[1], words[2])
                elif kw == 'elements' and words[1:] == ['all']:
                    self.elements_all = True
                elif kw == 'namespace':
                    m = re.match(r'^namespace\s+(\S+)\s+"([^"]*)"$', raw)
                    if not m:
                        raise DefError('bad namespace line')
                    self.namespaces[m.group(1)] = m.group(2)
                elif kw == 'in':
                    if words[1] not in self.namespaces:
                        raise DefError('unknown namespace ' + words[1])
                    cur_ns = words[1]
                elif kw == 'array':
                    m = re.match(r'^array\s+(\S+)\s+of\s+(\S+)\s*(\[[^\]]*\])?\s*(element)?$', raw)
                    if not m:
                        raise DefError('bad array line')
                    t = Type('array', m.group(1), None, self._tags(m.group(3)), self, where)
                    t.item_ref = m.group(2)
                    t.element = bool(m.group(4))
                    self.types.append(t)
                elif kw == 'enum':
                    m = re.match(r'^enum\s+(\S+)\s*(\[[^\]]*\])?\s*:\s*(.+)$', raw)
                    if not m or cur_ns is None:
                        raise DefError('bad enum line (or no namespace)')
                    t = Type('enum', m.group(1), cur_ns, self._tags(m.group(2)), self, where)
                    t.values = [v.strip() for v in m.group(3).split(',')]
                    self.types.append(t)
                elif kw == 'text':
                    if cur_ns is None:
                        raise DefError('text type outside a namespace')
                    self.types.append(Type('text', words[1], cur_ns, [], self, where))
                elif kw == 'type':
                    m = re.match(r'^type\s+(\S+)\s*(\[[^\]]*\])?((?:\s+extends\s+\S+)?)'
                                 r'((?:\s+element)?)((?:\s+xml\s+"[^"]+")?)\s*$', raw)
                    if not m or cur_ns is None:
                        raise DefError('bad type line (or no namespace)')
                    t = Type('class', m.group(1), cur_ns, self._tags(m.group(2)), self, where)
                    if m.group(3).strip():
                        t.base_ref = m.group(3).split()[1]
                    t.element = bool(m.group(4).strip()) or self.elements_all
                    if m.group(5).strip():
                        t.xml = re.search(r'"([^"]+)"', m.group(5)).group(1)
                    self.types.append(t)
                    block = t
                elif kw == 'interface':
                    block = Interface(words[1])
                    self.interfaces.append(block)
                else:
                    raise DefError('unknown statement ' + kw)
            except DefError as e:
                raise DefError('%s: %s' % (where, e))

    @staticmethod
    def _tags(text):
        return text.strip('[]').split() if text else []

    def _parse_inner(self, block, line, where):
        if isinstance(block, Type):
            m = re.match(r'^(\w+)(\?)?:\s*([\w.]+(?:\[\])?)(\?)?\s*(?:\((.*)\))?$', line)
            if not m:
                raise DefError('bad member line: ' + line)
            notes = {}
            for n in (m.group(5) or '').split(','):
                n = n.strip()
                if not n:
                    continue
                if n.startswith('items '):
                    notes['items'] = n[6:].strip().strip('"')
                elif n in ('repeated', 'unqualified', 'schema-ref', 'no-items'):
                    notes[n] = True
                else:
                    raise DefError('unknown member note ' + n)
            block.members.append(Member(m.group(1), bool(m.group(2)), m.group(3),
                                        bool(m.group(4)), notes, where))
            return
        words = line.split()
        if words[0] in ('namespace', 'encoding', 'action'):
            block.props[words[0]] = re.match(r'^\w+\s+"([^"]*)"$', line).group(1)
        elif words[0] in ('style', 'elements', 'returns'):
            block.props[words[0]] = words[1]
        elif words[0] == 'register':
            m = re.match(r"^register\s+method\s+(\w+)\s+'([^']*)'\s+(\d+)$", line)
            if m:
                block.explicit.append(('method', m.group(1), m.group(2), int(m.group(3))))
                return
            m = re.match(r"^register\s+param\s+(\w+)\s+(\w+)\s+'([^']*)'\s+(\d+)$", line)
            if not m:
                raise DefError('bad register line: ' + line)
            block.explicit.append(('param', m.group(1), m.group(2), m.group(3), int(m.group(4))))
        else:
            m = re.match(r'^(\w+)\((.*)\)\s*->\s*(\S+?)(\?)?$', line)
            if not m:
                raise DefError('bad operation line: ' + line)
            params = []
            for p in filter(None, (x.strip() for x in m.group(2).split(','))):
                pm = re.match(r'^(?:(inout|out)\s+)?(\w+):\s*([\w.]+(?:\[\])?)(\?)?$', p)
                if not pm:
                    raise DefError('bad parameter: ' + p)
                params.append(Param(pm.group(2), pm.group(1) or 'in', pm.group(3), bool(pm.group(4))))
            result = None if m.group(3) == 'none' else m.group(3)
            block.ops.append(Op(m.group(1), params, result, bool(m.group(4))))


# ------------------------------------------------------------------ resolving
class Resolver:
    def __init__(self, deffile):
        self.f = deffile
        self.scopes = [deffile] + ([deffile.model] if deffile.model else [])

    def _candidates(self, ref):
        parts = ref.split('.')
        name, qual = parts[-1], parts[:-1]
        found = []
        for scope in self.scopes:
            for t in scope.types:
                if t.kind == 'array' or t.name != name:
                    continue
                label = t.ns.split('.')
                if qual and label[-len(qual):] != qual:
                    continue
                found.append((len(label), t))
            if found:
                break
        return qual, found

    def type(self, ref, where):
        if ref.endswith('[]'):
            item = self.type(ref[:-2], where)
            for scope in self.scopes:
                for t in scope.types:
                    if t.kind == 'array' and getattr(t, 'item', None) is not None and (t.item is item or (isinstance(item, str) and t.item == item)):
                        return t
            raise DefError('%s: no array type declared for %s' % (where, ref))
        if ref in BUILTINS:
            return ref
        # an array type named directly
        for scope in self.scopes:
            for t in scope.types:
                if t.kind == 'array' and t.name == ref:
                    return t
        qual, found = self._candidates(ref)
        if not found:
            raise DefError('%s: unknown type %s' % (where, ref))
        if len(found) > 1:
            if not qual:
                raise DefError('%s: ambiguous type %s (qualify it)' % (where, ref))
            found.sort(key=lambda x: x[0])
            if found[0][0] == found[1][0]:
                raise DefError('%s: ambiguous type %s' % (where, ref))
        return sorted(found, key=lambda x: x[0])[0][1]


def resolve(deffile):
    r = Resolver(deffile)
    arrays_ns = deffile.namespaces.get('arrays') or (deffile.model and deffile.model.namespaces.get('arrays'))
    message_ns = deffile.namespaces.get('message') or (deffile.model and deffile.model.namespaces.get('message'))
    for t in deffile.types:
        if t.kind == 'array':
            t.item = r.type(t.item_ref, t.line)
            if t.item == 'byte':
                t.ns_uri = message_ns
            elif isinstance(t.item, str):
                t.ns_uri = arrays_ns
            else:
                t.ns_uri = deffile_ns(t.item)
            if t.ns_uri is None:
                raise DefError('%s: no namespace for array %s' % (t.line, t.name))
        else:
            t.ns_uri = t.file.namespaces[t.ns]
    for t in deffile.types:
        if t.kind == 'class':
            if t.base_ref:
                t.base = r.type(t.base_ref, t.line)
            for m in t.members:
                m.type = r.type(m.ref, m.line)
    for i in deffile.interfaces:
        for op in i.ops:
            for p in op.params:
                p.type = r.type(p.ref, i.name + '.' + op.name)
            if op.result_ref:
                op.result = r.type(op.result_ref, i.name + '.' + op.name)
                if i.props.get('returns') == 'element' and not isinstance(op.result, str):
                    if not op.result.element:
                        raise DefError('%s.%s: %s has no element form' % (i.name, op.name, op.result.name))


def deffile_ns(t):
    return t.file.namespaces[t.ns]


def name_types(deffile):
    used = set()

    def take(name):
        base = ident(name)
        cand, n = base, 1
        while cand in used:
            n += 1
            cand = '%s%d' % (base, n)
        used.add(cand)
        return cand

    for t in deffile.types:
        if t.element:
            t.elem_cpp = take(t.xml if t.kind == 'class' else t.name)
        t.cpp = take(t.name)


# ---------------------------------------------------------------- generating
class Gen:
    def __init__(self, deffile):
        self.f = deffile
        self.cns = 'korva::contracts::' + deffile.name

    def qualify(self, t):
        return '::korva::contracts::' + t.file.name

    def cpp_type(self, t):
        """C++ storage type of a value of type t."""
        if isinstance(t, str):
            return BUILTINS[t][1]
        q = self.qualify(t)
        if t.kind == 'class':
            return '%s::%s *' % (q, t.cpp)
        return '%s::%s' % (q, t.cpp)

    def ti_ref(self, t, element=False):
        if isinstance(t, str):
            return '&' + BUILTINS[t][0]
        return '&' + (t.elem_ti(self.qualify) if element else t.ti(self.qualify))

    @staticmethod
    def owns(t):
        return (isinstance(t, str) and t in OWNED_BUILTINS) or (not isinstance(t, str) and t.kind == 'class')

    # header ------------------------------------------------------------
    def types_header(self):
        """Declarations only: enough for code that passes the types around."""
        f = self.f
        o = ['#pragma once',
             '// Generated by tools/contractgen from src/contracts/defs/%s.def; do not edit.' % f.base,
             '// Declarations of the types; the classes are in %s.h.' % f.base,
             '#include "platform/soap/registration.h"',
             '#include "platform/soap/xs_holders.h"',
             '',
             '#include <QString>',
             '#include <QVariant>',
             '',
             '#include <vector>',
             '']
        if f.model:
            o.append('#include "contracts/gen/%s_types.h"' % f.model.base)
            o.append('')
        o.append('namespace %s {' % self.cns)
        o.append('')
        o.append('namespace soap = ::korva::soap;')
        o.append('namespace %s = ::%s;' % (ALIAS, self.cns))
        o.append('')
        for t in f.types:
            if t.kind == 'class':
                o.append('class %s;' % t.cpp)
                if t.element:
                    o.append('class %s;' % t.elem_cpp)
        o.append('')
        for t in f.types:
            if t.kind == 'enum':
                o.append('enum class %s : int { %s };' % (t.cpp, ', '.join(ident(v) for v in t.values)))
            elif t.kind == 'text':
                o.append('using %s = QString;' % t.cpp)
        for t in f.types:
            if t.kind == 'array':
                o.append('using %s = std::vector<%s>;' % (t.cpp, self.cpp_type(t.item)))
                if t.element:
                    o.append('using %s = %s;  // element form' % (t.elem_cpp, t.cpp))
        o.append('')
        for t in f.types:
            o.append('extern const soap::TypeInfo ti_%s;' % t.cpp)
            if t.element:
                o.append('extern const soap::TypeInfo ti_%s;' % t.elem_cpp)
        o.append('')
        for i in f.interfaces:
            o.extend(self.interface_decl(i))
        if f.kind == 'unit':
            o.append('// The registration calls of this contract module, in order.')
            o.append('const soap::RegistrationUnit &unit();')
            o.append('')
        o.append('}  // namespace %s' % self.cns)
        return '\n'.join(o) + '\n'

    def header(self):
        f = self.f
        o = ['#pragma once',
             '// Generated by tools/contractgen from src/contracts/defs/%s.def; do not edit.' % f.base,
             '#include "contracts/gen/%s_types.h"' % f.base,
             '#include "platform/soap/remotable.h"',
             '']
        if f.model:
            o.append('#include "contracts/gen/%s.h"' % f.model.base)
            o.append('')
        o.append('namespace %s {' % self.cns)
        o.append('')
        for t in self.ordered_classes():
            o.extend(self.class_decl(t))
        o.append('}  // namespace %s' % self.cns)
        return '\n'.join(o) + '\n'

    def has_classes(self):
        return any(t.kind == 'class' for t in self.f.types)

    def ordered_classes(self):
        done, out = set(), []

        def visit(t):
            if id(t) in done:
                return
            if t.base is not None and t.base.file is self.f:
                visit(t.base)
            done.add(id(t))
            out.append(t)
        for t in self.f.types:
            if t.kind == 'class':
                visit(t)
        return out

    def class_decl(self, t):
        base = '%s::%s' % (ALIAS, t.base.cpp) if t.base else 'soap::TRemotable'
        o = ['// XML type %s in %s' % (t.xml, t.ns_uri),
             'class %s : public %s {' % (t.cpp, base),
             'public:',
             '    %s() = default;' % t.cpp]
        if self.needs_destructor(t):
            o.append('    ~%s() override;' % t.cpp)
        o.append('    const soap::TypeInfo &typeInfo() const override;')
        if any(m.optional for m in t.members):
            o.append('    bool isStored(int index) const override;')
        fields = []
        for m in t.members:
            n = ident(m.name)
            ct = self.cpp_type(m.type)
            flag = ' F%s_Specified = true;' % n if m.optional else ''
            if self.owns(m.type):
                o.append('    %s%s() const { return F%s; }' % (ct, n, n))
                o.append('    void set%s(%sv) { soap::replaceObject(F%s, v);%s }' % (n, ct, n, flag))
                fields.append('    %sF%s = nullptr;' % (ct, n))
            elif not isinstance(m.type, str) and m.type.kind == 'array' and self.owns(m.type.item):
                o.append('    const %s &%s() const { return F%s; }' % (ct, n, n))
                o.append('    void set%s(%s v) { soap::replaceArray(F%s, std::move(v));%s }' % (n, ct, n, flag))
                fields.append('    %s F%s;' % (ct, n))
            elif (isinstance(m.type, str) and m.type in SCALARS) or (
                    not isinstance(m.type, str) and m.type.kind == 'enum'):
                o.append('    %s %s() const { return F%s; }' % (ct, n, n))
                o.append('    void set%s(%s v) { F%s = v;%s }' % (n, ct, n, flag))
                fields.append('    %s F%s{};' % (ct, n))
            else:
                o.append('    const %s &%s() const { return F%s; }' % (ct, n, n))
                o.append('    void set%s(%s v) { F%s = std::move(v);%s }' % (n, ct, n, flag))
                fields.append('    %s F%s;' % (ct, n))
            if m.optional:
                o.append('    bool %s_Specified() const { return F%s_Specified; }' % (n, n))
                fields.append('    bool F%s_Specified = false;' % n)
        if fields:
            o.append('')
            o.append('private:')
            o.extend(fields)
        o.append('};')
        if t.element:
            o.append('// Element %s: stands for the global element of the same name.' % t.xml)
            o.append('class %s final : public %s::%s {' % (t.elem_cpp, ALIAS, t.cpp))
            o.append('public:')
            o.append('    const soap::TypeInfo &typeInfo() const override;')
            o.append('};')
        o.append('')
        return o

    def needs_destructor(self, t):
        for m in t.members:
            if self.owns(m.type) or m.type == 'xml':
                return True
            if not isinstance(m.type, str) and m.type.kind == 'array' and self.owns(m.type.item):
                return True
        return False

    def param_decl(self, p):
        ct = self.cpp_type(p.type)
        n = ident(p.name)
        by_value = (isinstance(p.type, str) and p.type in SCALARS) or (
            not isinstance(p.type, str) and p.type.kind == 'enum') or ct.endswith('*')
        if p.mode != 'in':
            return '%s%s&%s' % (ct, '' if ct.endswith('*') else ' ', n)
        if by_value:
            return '%s%s%s' % (ct, '' if ct.endswith('*') else ' ', n)
        return 'const %s &%s' % (ct, n)

    def interface_decl(self, i):
        o = ['// Service interface %s; the operations in declaration order.' % i.name,
             'class %s {' % i.name, 'public:', '    virtual ~%s() = default;' % i.name]
        for op in i.ops:
            if op.result is None:
                rt = 'void '
            else:
                elem = i.props.get('returns') == 'element' and not isinstance(op.result, str)
                if elem and op.result.kind == 'class':
                    rt = '%s::%s *' % (self.qualify(op.result), op.result.elem_cpp)
                elif elem:
                    rt = '%s::%s ' % (self.qualify(op.result), op.result.elem_cpp)
                else:
                    rt = self.cpp_type(op.result)
                    rt = rt if rt.endswith('*') else rt + ' '
            o.append('    virtual %s%s(%s) = 0;' % (rt, ident(op.name), ', '.join(self.param_decl(p) for p in op.params)))
        o.append('};')
        o.append('extern const soap::InterfaceInfo ii_%s;' % i.name)
        o.append('')
        return o

    # source ------------------------------------------------------------
    def source(self):
        f = self.f
        o = ['// Generated by tools/contractgen from src/contracts/defs/%s.def; do not edit.' % f.base,
             '#include "contracts/gen/%s%s.h"' % (f.base, '' if self.has_classes() else '_types'), '',
             'namespace %s {' % self.cns, '',
             'namespace {']
        self.strings = {}
        body = []
        for t in f.types:
            body.extend(self.type_info(t))
        for t in f.types:
            if t.kind == 'class':
                body.extend(self.class_defs(t))
        for i in f.interfaces:
            body.extend(self.interface_info(i))
        if f.kind == 'unit':
            body.extend(self.registration())
        for s, n in self.strings.items():
            o.append('constexpr char %s[] = %s;' % (n, cstr(s)))
        o.append('}  // namespace')
        o.append('')
        o.extend(body)
        o.append('}  // namespace %s' % self.cns)
        return '\n'.join(o) + '\n'

    def s(self, text):
        """A shared string constant for namespaces and other repeated texts."""
        if text not in self.strings:
            self.strings[text] = 'kS%d' % len(self.strings)
        return self.strings[text]

    def type_info(self, t):
        o = []
        xml = t.xml if t.kind == 'class' else t.name
        common = '.xmlName = %s, .ns = %s' % (cstr(xml), self.s(t.ns_uri))
        if t.kind == 'enum':
            o.append('static const char *const ev_%s[] = {%s};' % (t.cpp, ', '.join(cstr(v) for v in t.values)))
            o.append('const soap::TypeInfo ti_%s{.name = %s, .kind = soap::TypeKind::Enum, %s, '
                     '.values = ev_%s, .valueCount = %d};' % (t.cpp, cstr(t.cpp), common, t.cpp, len(t.values)))
        elif t.kind == 'text':
            o.append('const soap::TypeInfo ti_%s{.name = %s, .kind = soap::TypeKind::Text, %s};'
                     % (t.cpp, cstr(t.cpp), common))
        elif t.kind == 'array':
            o.append('const soap::TypeInfo ti_%s{.name = %s, .kind = soap::TypeKind::Array, %s, .item = %s};'
                     % (t.cpp, cstr(t.cpp), common, self.ti_ref(t.item)))
            if t.element:
                o.append('const soap::TypeInfo ti_%s{.name = %s, .kind = soap::TypeKind::Array, %s, .item = %s, '
                         '.elementOf = &ti_%s};' % (t.elem_cpp, cstr(t.elem_cpp), common, self.ti_ref(t.item), t.cpp))
        else:
            if t.members:
                o.append('static const soap::MemberInfo mi_%s[] = {' % t.cpp)
                for m in t.members:
                    item = None
                    if not isinstance(m.type, str) and m.type.kind == 'array' and 'no-items' not in m.notes:
                        item = m.notes.get('items') or self.xml_name(m.type.item)
                    o.append('    {%s, %s, %d, %s},' % (cstr(m.name), self.ti_ref(m.type), m.options(), cstr(item)))
                o.append('};')
            base = ', .base = %s' % self.ti_ref(t.base) if t.base else ''
            mem = ', .members = mi_%s, .memberCount = %d' % (t.cpp, len(t.members)) if t.members else ''
            o.append('const soap::TypeInfo ti_%s{.name = %s, .kind = soap::TypeKind::Class, %s%s%s, '
                     '.create = []() -> soap::TRemotable * { return new %s; }};'
                     % (t.cpp, cstr(t.cpp), common, base, mem, t.cpp))
            if t.element:
                o.append('const soap::TypeInfo ti_%s{.name = %s, .kind = soap::TypeKind::Class, %s, '
                         '.base = &ti_%s, .elementOf = &ti_%s, '
                         '.create = []() -> soap::TRemotable * { return new %s; }};'
                         % (t.elem_cpp, cstr(t.elem_cpp), common, t.cpp, t.cpp, t.elem_cpp))
        return o

    @staticmethod
    def xml_name(t):
        if isinstance(t, str):
            return 'anyType' if t == 'anyType' else t
        return t.xml if t.kind == 'class' else t.name

    def base_count(self, t):
        n, b = 0, t.base
        while b is not None:
            n += len(b.members)
            b = b.base
        return n

    def class_defs(self, t):
        o = ['const soap::TypeInfo &%s::typeInfo() const { return ti_%s; }' % (t.cpp, t.cpp)]
        if t.element:
            o.append('const soap::TypeInfo &%s::typeInfo() const { return ti_%s; }' % (t.elem_cpp, t.elem_cpp))
        if any(m.optional for m in t.members):
            first = self.base_count(t)
            parent = '%s::isStored(index)' % t.base.cpp if t.base else 'true'
            o.append('bool %s::isStored(int index) const' % t.cpp)
            o.append('{')
            o.append('    switch (index - %d) {' % first)
            for k, m in enumerate(t.members):
                if m.optional:
                    o.append('    case %d: return F%s_Specified;' % (k, ident(m.name)))
            o.append('    default: break;')
            o.append('    }')
            o.append('    return index < %d ? %s : true;' % (first, parent) if t.base else '    return true;')
            o.append('}')
        if self.needs_destructor(t):
            o.append('%s::~%s()' % (t.cpp, t.cpp))
            o.append('{')
            for m in t.members:  # arrays of objects first, in declaration order
                if not isinstance(m.type, str) and m.type.kind == 'array' and self.owns(m.type.item):
                    o.append('    soap::freeArray(F%s);' % ident(m.name))
            for m in t.members:  # then the objects
                if self.owns(m.type):
                    o.append('    soap::freeObject(F%s);' % ident(m.name))
            for m in t.members:
                if m.type == 'xml':
                    o.append('    F%s.reset();' % ident(m.name))
            o.append('}')
        o.append('')
        return o

    def interface_info(self, i):
        o = []
        for k, op in enumerate(i.ops):
            if op.params:
                o.append('static const soap::ParamInfo pi_%s_%d[] = {%s};' % (i.name, k, ', '.join(
                    '{%s, soap::ParamMode::%s, %s}' % (cstr(p.name), {'in': 'In', 'inout': 'InOut', 'out': 'Out'}[p.mode],
                                                       self.ti_ref(p.type)) for p in op.params)))
        o.append('static const soap::MethodInfo mt_%s[] = {' % i.name)
        for k, op in enumerate(i.ops):
            elem = i.props.get('returns') == 'element' and op.result is not None and not isinstance(op.result, str)
            res = 'nullptr' if op.result is None else self.ti_ref(op.result, elem)
            pis = 'pi_%s_%d' % (i.name, k) if op.params else 'nullptr'
            o.append('    {%s, %s, %d, %s},' % (cstr(op.name), pis, len(op.params), res))
        o.append('};')
        o.append('const soap::InterfaceInfo ii_%s{%s, mt_%s, %d};' % (i.name, cstr(i.name), i.name, len(i.ops)))
        o.append('')
        return o

    # registration ------------------------------------------------------
    def step(self, kind, iface='nullptr', type_='nullptr', a=None, b=None, c=None, options=0):
        def arg(x):
            return 'nullptr' if x is None else (self.s(x) if len(x) > 24 else cstr(x))
        return '    {soap::Step::%s, %s, %s, %s, %s, %s, %d},' % (kind, iface, type_, arg(a), arg(b), arg(c), options)

    def wcf_steps(self, i, op):
        iface = '&ii_' + i.name
        rname = op.name + 'Result'
        out = [self.step('MethodInfo', iface, a=op.name, b='[ReturnName="%s"]' % rname, options=5)]
        for p in op.params:
            t = p.type
            if not isinstance(t, str) and t.kind == 'array' and t.item == 'byte':
                out.append(self.step('ParamInfo', iface, a=op.name, b=p.name, c='[Namespace="%s"]' % t.ns_uri))
            elif not isinstance(t, str) and t.kind == 'array':
                attrs = '[Namespace="%s", ArrayItemName="%s"]' % (t.ns_uri, self.xml_name(t.item))
                out.append(self.step('ParamInfo', iface, a=op.name, b=p.name, c=attrs, options=4))
            elif not isinstance(t, str) and t.kind == 'class':
                out.append(self.step('ParamInfo', iface, a=op.name, b=p.name,
                                     c='[Namespace="%s"]' % t.ns_uri, options=4))
            elif not isinstance(t, str) and t.kind == 'enum':
                out.append(self.step('ParamInfo', iface, a=op.name, b=p.name, c='[Namespace="%s"]' % t.ns_uri))
            elif t == 'string' or p.nillable:
                out.append(self.step('ParamInfo', iface, a=op.name, b=p.name, c='', options=4))
        res_ns = op.result.ns_uri
        out.append(self.step('ParamInfo', iface, a=op.name, b=rname, c='[Namespace="%s"]' % res_ns, options=4))
        return out

    def registration(self):
        f = self.f
        steps = []
        for i in f.interfaces:
            iface = '&ii_' + i.name
            steps.append(self.step('Interface', iface, a=i.props.get('namespace', ''), b=i.props.get('encoding', '')))
            steps.append(self.step('SoapAction', iface, a=i.props.get('action', '')))
            if i.props.get('style') == 'document':
                steps.append(self.step('InvokeOptions', iface, options=1))
        for i in f.interfaces:
            if i.props.get('elements') == 'wcf':
                for op in i.ops:
                    steps.extend(self.wcf_steps(i, op))
            for e in i.explicit:
                if e[0] == 'method':
                    steps.append(self.step('MethodInfo', '&ii_' + i.name, a=e[1], b=e[2], options=e[3]))
                else:
                    steps.append(self.step('ParamInfo', '&ii_' + i.name, a=e[1], b=e[2], c=e[3], options=e[4]))
        types = list(f.types)
        if f.model:
            tag = f.uses[1]
            types = [t for t in f.model.types if tag in t.tags] + types
        for t in types:  # arrays, enumerations and named text types
            if t.kind == 'class':
                continue
            ti = t.ti(self.qualify)
            steps.append(self.step('XSInfo', type_='&' + ti, a=t.ns_uri, b=t.cpp,
                                   c=(t.name if t.cpp != t.name else '')))
            if t.element:
                steps.append(self.step('XSInfo', type_='&' + t.elem_ti(self.qualify), a=t.ns_uri, b=t.elem_cpp,
                                       c=(t.name if t.elem_cpp != t.name else '')))
        for t in types:  # classes, each followed by its array item names
            if t.kind != 'class':
                continue
            ti = '&' + t.ti(self.qualify)
            steps.append(self.step('XSClass', type_=ti, a=t.ns_uri, b=t.cpp, c=(t.xml if t.cpp != t.xml else '')))
            for m in t.members:
                if not isinstance(m.type, str) and m.type.kind == 'array' and 'no-items' not in m.notes:
                    item = m.notes.get('items') or self.xml_name(m.type.item)
                    steps.append(self.step('ExternalPropName', type_=ti, a=m.name, b='[ArrayItemName="%s"]' % item))
            if t.element:
                steps.append(self.step('XSClass', type_='&' + t.elem_ti(self.qualify), a=t.ns_uri, b=t.elem_cpp,
                                       c=(t.xml if t.elem_cpp != t.xml else '')))
        o = ['static const soap::RegistrationStep kSteps[] = {']
        o.extend(steps)
        o.append('};')
        o.append('static const soap::InterfaceInfo *const kInterfaces[] = {%s};'
                 % ', '.join('&ii_' + i.name for i in f.interfaces))
        o.append('')
        o.append('const soap::RegistrationUnit &unit()')
        o.append('{')
        o.append('    static const soap::RegistrationUnit u{%s, kSteps, %d, kInterfaces, %d};'
                 % (cstr(f.name), len(steps), len(f.interfaces)))
        o.append('    return u;')
        o.append('}')
        o.append('')
        return o


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as fh:
            if fh.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8') as fh:
        fh.write(text)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    outdir = argv[1]
    files = [DefFile(p) for p in argv[2:]]
    try:
        for f in files:
            f.parse()
            if f.kind is None:
                raise DefError('%s: no unit or model statement' % f.path)
        models = {f.name: f for f in files if f.kind == 'model'}
        for f in files:
            if f.uses:
                if f.uses[0] not in models:
                    raise DefError('%s: unknown model %s' % (f.path, f.uses[0]))
                f.model = models[f.uses[0]]
        ordered = [f for f in files if f.kind == 'model'] + [f for f in files if f.kind == 'unit']
        for f in ordered:
            name_types(f)
        for f in ordered:
            resolve(f)
    except DefError as e:
        sys.stderr.write('contractgen: %s\n' % e)
        return 1
    os.makedirs(outdir, exist_ok=True)
    for f in files:
        g = Gen(f)
        write_if_changed(os.path.join(outdir, f.base + '_types.h'), g.types_header())
        write_if_changed(os.path.join(outdir, f.base + '.h'), g.header())
        write_if_changed(os.path.join(outdir, f.base + '.cpp'), g.source())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

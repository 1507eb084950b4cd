#!/usr/bin/env python3
"""Lists the names (with their namespace) two sources of one compile batch both declare with internal linkage (in an anonymous
namespace, or static / const at namespace scope). In a batch the sources share one translation unit: the same
name twice is at best a compile error and at worst a call that silently picks the other source's overload.
usage: nomes_em_lotes.py <build dir>   (exit 1 when a batch has such a name)"""
import collections
import glob
import re
import sys

# Macros and keywords that look like declarations to this reader.
IGNORADOS = {'static_assert', 'TEST', 'TEST_F', 'TEST_P', 'INSTANTIATE_TEST_SUITE_P', 'Q_DECLARE_METATYPE'}
PALAVRAS = set('if for while switch return sizeof static_cast const_cast reinterpret_cast dynamic_cast decltype '
               'alignof noexcept operator template typename'.split())


def sem_comentarios_nem_textos(fonte):
    saida, i, n = [], 0, len(fonte)
    while i < n:
        c = fonte[i]
        if fonte.startswith('//', i):
            j = fonte.find('\n', i)
            i = n if j < 0 else j
        elif fonte.startswith('/*', i):
            j = fonte.find('*/', i + 2)
            i = n if j < 0 else j + 2
            saida.append(' ')
        elif fonte.startswith('R"', i) and (i == 0 or not (fonte[i - 1].isalnum() or fonte[i - 1] == '_')):
            m = re.match(r'R"([^(]*)\(', fonte[i:])
            fim = fonte.find(')' + m.group(1) + '"', i)
            i = fim + len(m.group(1)) + 2
            saida.append('""')
        elif c == '"' or (c == "'" and not (i > 0 and fonte[i - 1].isdigit())):  # 1'000 is a number
            j = i + 1
            while j < n and fonte[j] != c:
                j += 2 if fonte[j] == '\\' else 1
            i = j + 1
            saida.append('""')
        else:
            saida.append(c)
            i += 1
    return ''.join(saida)


def nome_declarado(cabeca, escopo):
    h = ' '.join(cabeca.split())
    if not h:
        return None
    antes = h.split('(')[0].split('=')[0]
    if escopo == 'arquivo':
        if '::' in antes:
            return None  # a member's definition
        if not re.match(r'^(static|inline static|static inline|constexpr|const)\b', h):
            return None
    m = re.match(r'^(?:template\s*<.*?>\s*)?(?:class|struct|enum(?:\s+class)?|union)\s+(\w+)', h)
    if m:
        return m.group(1)
    m = re.match(r'^using\s+(\w+)\s*=', h)
    if m:
        return m.group(1)
    if re.match(r'^(using|typedef|namespace|extern)\b', h):
        return None
    anterior = None
    while anterior != h:  # template arguments may hold parentheses: std::function<void()>
        anterior, h = h, re.sub(r'<[^<>]*>', '', h)
    igual, parentese = h.find('='), h.find('(')
    if parentese >= 0 and (igual < 0 or parentese < igual):
        m = re.search(r'([~\w]+)\s*$', h[:parentese])
    else:
        alvo = re.sub(r'\[.*?\]', '', h[:igual] if igual >= 0 else h)
        m = re.search(r'(\w+)\s*(?:\{.*)?$', alvo)
    if not m or m.group(1) in PALAVRAS or m.group(1).startswith('operator'):
        return None
    return m.group(1)


def nomes_internos(caminho):
    fonte = re.sub(r'^\s*#.*$', '', sem_comentarios_nem_textos(open(caminho, errors='ignore').read()), flags=re.M)
    nomes, pilha, inicio = set(), [], 0

    def escopo():
        if 'outro' in pilha:
            return None
        return 'anonimo' if 'anonimo' in pilha else 'arquivo'

    def espaco():
        return '::'.join(p for p in pilha if p != 'anonimo')

    for i, c in enumerate(fonte):
        if c in '{;':
            cabeca = fonte[inicio:i]
            m = re.search(r'\bnamespace\s*([\w:]*)\s*$', cabeca) if c == '{' else None
            if m:
                pilha.append('anonimo' if not m.group(1) else m.group(1))
            else:
                e = escopo()
                nome = nome_declarado(cabeca, e) if e else None
                if nome and nome not in IGNORADOS:
                    nomes.add(f'{espaco()}::{nome}' if espaco() else nome)
                if c == '{':
                    pilha.append('outro')
            inicio = i + 1
        elif c == '}':
            if pilha:
                pilha.pop()
            inicio = i + 1
    return nomes


def main(pasta_build):
    achados = 0
    for lote in sorted(glob.glob(pasta_build + '/**/Unity/unity_*_cxx.cxx', recursive=True)):
        fontes = re.findall(r'#include "([^"]+)"', open(lote).read())
        donos = collections.defaultdict(list)
        for fonte in fontes:
            for nome in nomes_internos(fonte):
                donos[nome].append(fonte)
        for nome, quem in sorted(donos.items()):
            if len(quem) > 1:
                achados += 1
                print(f'{nome}: ' + ' '.join(quem))
    return 1 if achados else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))

#!/usr/bin/env python3
"""Plants the faults of scripts/mutantes.py in the writers one at a time and tells which the random walk catches.

For each fault: the writer's source changed in a worktree of its own (the checkout is never touched), the walk's
programs built there, the suite's walks and a bench walk run on it, and the truths they break (or the walk's own
failures: a road that failed, a box no user may see) recorded; the source is put back before the next. A walk of the
code as it stands runs first: what it breaks already is no catch.

usage: scripts/mutacoes.py [--rodadas N] [--estacoes E] [--semente S] [--so NOME[,NOME]] [--sem-suite] [--sem-bench]
       (a worktree and its build under build-mutacoes/ of the checkout, kept between runs so the build stays warm)
prints a table: fault, family, caught by (the suite's walks / the bench walk), the truths that broke."""
import argparse
import os
import re
import subprocess
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, 'scripts'))
from mutantes import MUTANTES  # noqa: E402

PASTA = os.path.join(RAIZ, 'build-mutacoes')
COPIA = os.path.join(PASTA, 'arvore')
FILTRO_SUITE = 'Passeio.DuasEstacoes:Passeio.QuatroEstacoes:Passeio.BancoAntigo'


def rodar(comando, cwd, ambiente=None, limite=None):
    env = dict(os.environ)
    env.update(ambiente or {})
    try:
        r = subprocess.run(comando, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=limite, text=True, errors='replace')
        return r.returncode, r.stdout
    except subprocess.TimeoutExpired as e:
        saida = e.stdout.decode(errors='replace') if isinstance(e.stdout, bytes) else (e.stdout or '')
        return -1, saida + '\n(tempo esgotado)\n'


def preparar_copia():
    """The worktree at the checkout's HEAD, clean, its build configured."""
    cabeca = rodar(['git', 'rev-parse', 'HEAD'], RAIZ)[1].strip()
    if not os.path.isdir(os.path.join(COPIA, '.git')) and not os.path.isfile(os.path.join(COPIA, '.git')):
        os.makedirs(PASTA, exist_ok=True)
        codigo, saida = rodar(['git', 'worktree', 'add', '--detach', COPIA, cabeca], RAIZ)
        if codigo:
            sys.exit('worktree não criada:\n' + saida)
    rodar(['git', 'checkout', '--detach', '-f', cabeca], COPIA)
    rodar(['git', 'reset', '--hard', cabeca], COPIA)


def compilar():
    # The flags of the checkout's own build, so the warm cache serves the worktree.
    env = {'PELLURIX_WERROR': 'ON'}
    return rodar([os.path.join(COPIA, 'scripts', 'compilar.sh'), 'passeio_tests', 'passeio_bench'], COPIA, env)


def verdades_quebradas(saida):
    """The truths a walk's output names broken, and the walk's own failures (first line of each)."""
    # A truth an open issue owns breaks as the schedule falls, planted fault or not: no catch.
    quebradas = set(re.findall(r'verdade ([a-z_]+\.[a-z_]+) quebrada \(rodada \d+\)(?!, falha conhecida)', saida))
    for falha in re.findall(r'^\s*(passo #\d+ \([^)]*\)[^\n]*)', saida, re.M):
        quebradas.add('falha: ' + falha[:90])
    if re.search(r'texto do banco', saida):
        quebradas.add('caixa proibida')
    if 'pedido recusado pelo dublê' in saida:
        quebradas.add('pedido recusado pelo dublê')
    return quebradas


def walks(args):
    """What the suite's walks and the bench walk break: two sets."""
    suite, bench = set(), set()
    build = os.path.join(COPIA, 'build')
    if not args.sem_suite:
        _, saida = rodar([os.path.join(build, 'src/testsupport/passeio/passeio_tests'),
                          '--gtest_filter=' + FILTRO_SUITE], build, limite=1800)
        suite = verdades_quebradas(saida)
    if not args.sem_bench:
        _, saida = rodar([os.path.join(build, 'bench/passeio_bench'), '--gtest_filter=PasseioBench.Passeio'], build,
                         {'PELLURIX_PASSEIO_ESTACOES': str(args.estacoes),
                          'PELLURIX_PASSEIO_RODADAS': str(args.rodadas),
                          'PELLURIX_PASSEIO_SEMENTE': str(args.semente),
                          'PELLURIX_PASSEIO_SEM_ENCOLHER': '1',
                          'PELLURIX_PASSEIO_CONFERIR_A_CADA': '5'}, limite=3600)
        bench = verdades_quebradas(saida)
    return suite, bench


def plantar(m):
    caminho = os.path.join(COPIA, m['arquivo'])
    with open(caminho, encoding='utf-8') as f:
        fonte = f.read()
    vezes = fonte.count(m['antes'])
    if vezes != 1:
        return f'o trecho aparece {vezes} vez(es) em {m["arquivo"]}: a lista está velha'
    with open(caminho, 'w', encoding='utf-8') as f:
        f.write(fonte.replace(m['antes'], m['depois']))
    return None


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--rodadas', type=int, default=300)
    p.add_argument('--estacoes', type=int, default=4)
    p.add_argument('--semente', type=int, default=7301)
    p.add_argument('--so', default='')
    p.add_argument('--sem-suite', action='store_true')
    p.add_argument('--sem-bench', action='store_true')
    args = p.parse_args()
    escolhidos = [m for m in MUTANTES if not args.so or m['nome'] in args.so.split(',')]

    preparar_copia()
    codigo, saida = compilar()
    if codigo:
        sys.exit('o código como está não compila:\n' + saida[-4000:])
    base_suite, base_bench = walks(args)
    print(f'sem falha plantada: suite {sorted(base_suite) or "limpa"}; bench {sorted(base_bench) or "limpo"}',
          flush=True)

    linhas = []
    for m in escolhidos:
        erro = plantar(m)
        if erro:
            linhas.append((m['nome'], m['familia'], 'não plantada', erro))
            print(f'{m["nome"]}: {erro}', flush=True)
            continue
        codigo, saida = compilar()
        if codigo:
            linhas.append((m['nome'], m['familia'], 'não compilou', saida[-300:].replace('\n', ' ')))
        else:
            suite, bench = walks(args)
            suite -= base_suite
            bench -= base_bench
            pegou = ' e '.join(n for n, s in (('suite', suite), ('bench', bench)) if s) or 'ESCAPOU'
            linhas.append((m['nome'], m['familia'], pegou, ', '.join(sorted(suite | bench))))
        rodar(['git', 'checkout', '--', m['arquivo']], COPIA)
        print(' | '.join(linhas[-1]), flush=True)

    print('\n| falha plantada | família | pega por | verdades |\n|---|---|---|---|')
    for linha in linhas:
        print('| ' + ' | '.join(linha) + ' |')
    pegas = sum(1 for linha in linhas if linha[2] not in ('ESCAPOU', 'não plantada', 'não compilou'))
    print(f'\n{pegas} de {len(linhas)} pegas')


if __name__ == '__main__':
    main()

"""The faults scripts/mutacoes.py plants in the writers, one at a time: each a snippet of a writer's source as it stands
(found exactly once, or the list is stale) and what replaces it. One or more per family of writers, and the races
the walk must meet on purpose."""

MUTANTES = [
    {
        'nome': 'movimento_sem_tomar_o_dia',
        'familia': 'caixa (corrida)',
        'arquivo': 'src/finance/cash/MovimentoCaixa.cpp',
        'antes': '            if (!l.extraCaixa)\n                LancamentoNoCaixa(dia).tomar(unidade);\n',
        'depois': '',
    },
    {
        'nome': 'fechamento_le_o_saldo_antes_de_tomar_o_dia',
        'familia': 'caixa (corrida)',
        'arquivo': 'src/finance/cash/FechamentoCaixa.cpp',
        'antes': '    if (!Toma_Dia_Caixa_Aberto(dia, QStringLiteral("F"), unidade))\n'
                 '        return ResultadoFechamento::JaFechado;\n'
                 '    // Read inside the unit that holds the day: what was booked up to now is what the closing '
                 'carries.\n'
                 '    const Decimal saldo = Saldo_Dia_Caixa(dia);\n',
        'depois': '    const Decimal saldo = Saldo_Dia_Caixa(dia);\n'
                  '    if (!Toma_Dia_Caixa_Aberto(dia, QStringLiteral("F"), unidade))\n'
                  '        return ResultadoFechamento::JaFechado;\n',
    },
    {
        'nome': 'lancamento_no_caixa_de_outro_operador',
        'familia': 'caixa (por operador)',
        'arquivo': 'src/shared/caixa/RegrasCaixa.cpp',
        'antes': '        return operador.trimmed();\n    return QString::number(sessao().iCodigoUsuario);',
        'depois': '        return operador.trimmed();\n    return QStringLiteral("1");',
    },
    {
        'nome': 'rps_espiado_e_nao_tomado',
        'familia': 'oficina / NFS-e (corrida)',
        'arquivo': 'src/nfse/NumeracaoRPS.cpp',
        'antes': '.arg(nome, tomar ? QStringLiteral("1") : QStringLiteral("0")));\n'
                 '        const int atual = valor.toString().trimmed().toInt();\n'
                 '        return tomar ? atual : atual + 1;',
        'depois': '.arg(nome, QStringLiteral("0")));\n'
                  '        const int atual = valor.toString().trimmed().toInt();\n'
                  '        if (tomar)\n'
                  '            Consulta_Valor_SQL(QStringLiteral("SELECT GEN_ID( %1 , 1 ) FROM RDB$DATABASE").arg(nome));\n'
                  '        return atual + 1;',
    },
    {
        'nome': 'nfce_aberta_a_nfe_viva',
        'familia': 'notas',
        'arquivo': 'src/shared/vendas/NotasDaVenda.cpp',
        'antes': '"VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC IN (\'NF\', \'NFC\', \'ECF\') ORDER "',
        'depois': '"VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC IN (\'NFC\', \'ECF\') ORDER "',
    },
    {
        'nome': 'pedido_alterado_fica_com_os_recebiveis_velhos',
        'familia': 'vendas',
        'arquivo': 'src/sales/orders/salvos/AlteraPedido.cpp',
        'antes': '            Exclui_Duplicatas_Receber(c.tabela("28042015221401", QStringLiteral("DUP_REC")),\n'
                 '                Condicao(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { c.chave }), transacao);\n'
                 '            InserePed_Duplic(c, transacao);\n',
        'depois': '',
    },
    {
        'nome': 'compra_excluida_deixa_o_pagar',
        'familia': 'compras',
        'arquivo': 'src/purchases/GravacaoCompra.cpp',
        'antes': '    ExcluiRegistro(QStringLiteral("DUP_PAG"), Condicao(QStringLiteral("Where NUMERO_COMPRA = ?"), '
                 '{ chave }), t);\n    excluiMovimentosBancarios(t, chave);',
        'depois': '    excluiMovimentosBancarios(t, chave);',
    },
    {
        'nome': 'estorno_de_estoque_em_dobro',
        'familia': 'estoque',
        'arquivo': 'src/sales/orders/salvos/EstornoEstoque.cpp',
        'antes': '            executar(q, { QVariant::fromValue(linha.delta), linha.codigo });',
        'depois': '            executar(q, { QVariant::fromValue(linha.delta + linha.delta), linha.codigo });',
    },
    {
        'nome': 'transferencia_so_tira_da_origem',
        'familia': 'estoque',
        'arquivo': 'src/stock/Transferencia.cpp',
        'antes': '    Move_Estoque_Filial(codigo, cab.destino, qtde, t, origem);\n',
        'depois': '',
    },
    {
        'nome': 'os_reaberta_fica_com_os_recebiveis',
        'familia': 'oficina',
        'arquivo': 'src/services/CicloOSFechamento.cpp',
        'antes': '        Exclui_Duplicatas_Receber(QStringLiteral("DUP_REC"), daVenda, transacao);\n'
                 '        ExcluiRegistro(QStringLiteral("CHEQ_PRE"), daVenda, transacao);\n    });\n    if (reaberta)',
        'depois': '        ExcluiRegistro(QStringLiteral("CHEQ_PRE"), daVenda, transacao);\n    });\n    if (reaberta)',
    },
    {
        'nome': 'desconto_sem_limite',
        'familia': 'direitos',
        'arquivo': 'src/sales/orders/fechamento/VerificaPlanos.cpp',
        'antes': '        if (!acimaDoLimite(plano) || liberado(plano)) {',
        'depois': '        if (true) {',
    },
    {
        'nome': 'juntar_mesas_sem_o_total',
        'familia': 'balcão',
        'arquivo': 'src/sales/tables/FechamentoMesa.cpp',
        'antes': '                Recalcula_Gorjeta(destino, *gorjeta, unidade);\n            gravaTotalMesa(destino, unidade);\n',
        'depois': '                Recalcula_Gorjeta(destino, *gorjeta, unidade);\n',
    },
    {
        'nome': 'lote_sem_o_desconto_de_cada_linha',
        'familia': 'baixas',
        'arquivo': 'src/finance/receivables_payables/BaixaDuplicatasMarcadas.cpp',
        'antes': '                    if (ajuste.desconto())\n                        q.descontos = partes[i].desconto;\n',
        'depois': '',
    },
    {
        'nome': 'nota_conferida_antes_de_travar_a_venda',
        'familia': 'notas (corrida)',
        'arquivo': 'src/shared/vendas/NotasDaVenda.cpp',
        'antes': '    const VendaGuardada venda = Trava_Venda_Guardada(transacao, chaveVenda, MudancaVenda::EmitirNota);\n'
                 '    const QList<NotaDaVenda> notas\n'
                 '        = Notas_Da_Venda(venda.chave, venda.numero, venda.vinculoTipo, venda.vinculo, nota.familia, &transacao);\n',
        'depois': '    const QList<NotaDaVenda> notas = Notas_Da_Venda(chaveVenda, nota.familia);\n'
                  '    const VendaGuardada venda = Trava_Venda_Guardada(transacao, chaveVenda, MudancaVenda::EmitirNota);\n',
    },
]

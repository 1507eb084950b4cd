/*
 * Keeps a table of listing definitions and builds the statement for one of them from the typed
 * codes. The table is made on first use; a screen name finds its entry, and Consulta_Listagem
 * extends the entry's select with one Between per range and then its order. Codes arrive as a flat
 * list, two per range, so range i reads positions 2i and 2i+1. Adding a listing therefore means
 * adding an entry, not new query code. The last functions turn one-letter account columns into
 * text.
 */
#include "reports/listings/ListagensCadastro.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/core/Decimal.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::relatorios {
namespace {

// The arguments are nearly all plain strings, so two swapped ones still compile; check their order
// when adding a range. `mensagemVaziaFinal` is left empty here and set afterwards by the listing
// that needs it.
FaixaListagem faixa(const char* inicial, const char* final, const char* tabela, const char* coluna, const char* filtro,
    TipoCodigo tipo, const char* mensagem, const char* titulo)
{
    FaixaListagem f;
    f.rotuloInicial = QString::fromUtf8(inicial);
    f.rotuloFinal = QString::fromUtf8(final);
    f.tabela = QString::fromLatin1(tabela);
    f.colunaCodigo = QString::fromLatin1(coluna);
    f.colunaFiltro = QString::fromLatin1(filtro);
    f.tipo = tipo;
    f.mensagemVazia = QString::fromUtf8(mensagem);
    f.tituloVazia = QString::fromUtf8(titulo);
    return f;
}

// Fills the structure by position, so this order must follow the member order of
// DefinicaoListagem. A new member in the middle of the structure has to be added here at the same
// place.
DefinicaoListagem listagem(const char* tela, const char* legenda, const char* prefixo, const char* exportacao,
    const char* selecao, QList<FaixaListagem> faixas, const char* ordem, const char* nada, const char* tituloNada,
    const char* rotuloTitulo)
{
    return DefinicaoListagem { QString::fromLatin1(tela), QString::fromUtf8(legenda), QString::fromLatin1(prefixo),
        QString::fromLatin1(exportacao), QString::fromUtf8(selecao), std::move(faixas), QString::fromUtf8(ordem),
        QString::fromUtf8(nada), QString::fromUtf8(tituloNada), QString::fromUtf8(rotuloTitulo) };
}

// Rules for an entry: the select stops before the range conditions, and the order text starts with
// a space because it is appended as it stands. A range with an empty message leaves blank codes to
// the code check. When the select uses table aliases, the filter column carries the alias too.
QList<DefinicaoListagem> montaDefinicoes()
{
    using T = TipoCodigo;
    QList<DefinicaoListagem> d;
    // Built as a variable, not inline like the others, because it also gets a message of its own
    // for a blank final code.
    FaixaListagem grupoServ = faixa("Grupo inicial", "Grupo final", "GR_SERV", "CODIGO", "CODIGO", T::Inteiro,
        "Preencha grupo de serviço inicial corretamente.", "ERRO CÓD. GRUPO DE SERVIÇOS");
    grupoServ.mensagemVaziaFinal = QStringLiteral("Preencha grupo de serviço final corretamente.");
    d << listagem("TF_DI_GrupoServicos", "Listagem de Grupo de Servicos", "Listagem_GR_Serv", "ListaGrupoServico",
        "Select * From GR_SERV", { grupoServ }, " Order by CODIGO", "Nenhum grupo de serviço encontrado.",
        "LISTAR GRUPO DE SERVIÇOS", "Grupo de serviços: ");
    d << listagem("TF_DI_SubGruposDeProd", "Listar sub-grupo de produtos (F_SuGrPro2)", "Listagem_subgrupo_produtos",
        "ListaSubGrupo", "Select * From SubG_Pr",
        { faixa("Sub-grupo inicial", "Sub-grupo   final", "SUBG_PR", "CODIGO", "Codigo", T::Inteiro,
            "Preencha corretamente o sub-grupo inicial e |o sub-grupo final, para a emissão do relatório.",
            "ERRO CÓD. SUB-GRUPO") },
        " Order by Codigo", "Nenhum sub-grupo encontrado.", "LISTAR SUB-GRUPO", "Grupo : ");
    d << listagem("TF_DI_GruposDeProdutos", "Listar grupo de produtos (F_GrupPro2)", "Listagem_grupo_produtos",
        "ListaGrupoProdutos", "Select * From Gr_Prod",
        { faixa("Grupo inicial", "Grupo final", "GR_PROD", "CODIGO", "Codigo", T::Inteiro,
            "Preencha corretamente o grupo inicial e |o grupo final, para a emissão do relatório.", "ERRO GRUPO") },
        " Order by Codigo", "Nenhum grupo encontrado.", "LISTAR GRUPO", "Grupo : ");
    // The password column is never read: no layout, preview or export can show it.
    d << listagem("TF_DI_Funcionarios", "Listar funcionários (F_DI_Funcionarios)", "Listagem_funcionarios",
        "ListaFuncionarios",
        "Select CODIGO, NOME, ENDERECO, CIDADE, BAIRRO, ESTADO, CEP, DATA_NASCIMENTO, LIMITE_VALE, STATUS_USUARIO, "
        "DATA_ADMISSAO, DATA_ULTIMA_FERIAS, DATA_DEMISSAO, SALARIO, CELULAR, CPF, IDENTIDADE, EXPEDIDOR, FILIAL, "
        "VENDEDOR, FONE From Funciona",
        { faixa("Funcionario inicial", "Funcionario final", "FUNCIONA", "CODIGO", "Codigo", T::Inteiro,
            "Preencha corretamente o cód. funcionário inicial e o cód. funcionário final, para a emissão do "
            "relatório.",
            "ERRO CÓD. FUNCIONÁRIO") },
        "", "Nenhum funcionário foi encontrado.", "LISTAR FUNCIONÁRIO", "Funcionario : ");
    // The select already has a Where, so the range is joined with And. That condition on
    // codigo_plano is what decides it, not a flag.
    d << listagem("TF_DI_PlanosDePagamentos", "Listar planos de pagamento (F_PlanPag)", "Planos_pagto",
        "ListaPlanoPagamentos", "Select pg.* From Planos_Pg pg where pg.codigo_plano is not null",
        { faixa("Plano inicial", "Plano final", "PLANOS_PG", "CODIGO_PLANO", "pg.Codigo_Plano", T::Inteiro, "", "") },
        "", "Nenhum plano de pagamento encontrado.", "LISTAR PLANO DE PAGAMENTO", "Plano : ");
    // Bank codes are bound as text without a numeric check. The range applies to the code while
    // the rows are sorted by name.
    d << listagem("TF_DI_Bancos", "Listar bancos", "Listagem_Bancos", "ListaBancos", "Select * From Bancos",
        { faixa("Banco inicial", "Banco final", "BANCOS", "CODIGO", "Codigo", T::Texto,
            "Preencha corretamente o banco inicial e |o banco final, para a emissão do relatório.", "ERRO NR. BANCO") },
        " Order By Nome", "Nenhum banco foi encontrado.", "LISTAR BANCO", "Bancos : ");
    d << listagem("TF_DI_Transportadora", "Listar transportadoras", "Listagem_transportadora", "ListaTransportadoras",
        "Select * From Transp",
        { faixa("Transportadora inicial", "transportadora final", "TRANSP", "CODIGO", "Codigo", T::Inteiro,
            "Preencha corretamente transportadora inicial e |a transportadora final, para a emissão do relatório.",
            "LISTAR TRANSPORTADORA") },
        " Order by Nome", "Nenhuma transportadora encontrada.", "LISTAR TRANSPORTADORA", "Transportadora : ");
    // Four ranges mean eight codes, in this order: account, group, sub-group, group of the
    // sub-group. Each range has a blank message, so all eight must be filled. The three joined
    // names get aliases to keep them apart from the columns of C.*.
    d << listagem("TF_DI_ContasCaixa", "Listar plano de contas (F_PlanContas)", "Listagem_Plano_Contas",
        "ListaPlanoContas",
        "Select G.Nome NomeGrupo, S.Nome NomeSubGrup, T.Nome NomeGrSubGr, C.* From Contas C, Gr_Cta G, SubG_Cta S, "
        "Gr_SG_Ct T Where C.Grupo = G.Codigo and C.Sub_Grupo = S.Codigo and C.Grupo_Do_Sub_Grupo = T.Codigo",
        { faixa("Conta inicial", "Conta final", "CONTAS", "CONTA", "C.Conta", T::Inteiro,
              "Preencha corretamente a conta inicial e |a conta final, para a emissão do relatório.",
              "ERRO CÓD. CONTA"),
            faixa("Grupo inicial", "Grupo final", "GR_CTA", "CODIGO", "C.Grupo", T::Inteiro,
                "Preencha corretamente o grupo inicial e |o grupo final, para a emissão do relatório.",
                "ERRO CÓD. GRUPO"),
            faixa("Sub-grupo inicial", "Sub-grupo final", "SUBG_CTA", "CODIGO", "C.Sub_grupo", T::Inteiro,
                "Preencha corretamente o sub-grupo inicial e |o sub-grupo final, para a emissão do relatório.",
                "ERRO CÓD. SUB-GRUPO"),
            faixa("Grupo do sub-grupo inicial", "Grupo do sub-grupo final", "GR_SG_CT", "CODIGO",
                "C.Grupo_do_sub_grupo", T::Inteiro,
                "Preencha corretamente o grupo do sub-grupo inicial e |o grupo do sub-grupo final, para a emissão "
                "do relatório.",
                "ERRO CÓD. GRUPO DO SUB-GRUPO") },
        " Order by C.Nome", "Nenhum plano de contas foi encontrado.", "LISTAR PLANO DE CONTAS", "Conta : ");
    d << listagem("TF_DI_Fornece", "Listar fornecedores (F_Fornece)", "Listagem_fornece", "ListaFornecedores",
        "Select * From Fornece",
        { faixa("Fornecedor inicial", "Fornecedor final", "FORNECE", "CODIGO", "Codigo", T::Inteiro, "", "") }, "",
        "Nenhum fornecedor encontrado.", "LISTAR FORNECEDOR", "Fornecedor : ");
    // The one listing with decimal codes: they are parsed as Decimal instead of being checked as
    // integers.
    d << listagem("TF_DI_NatOper", "Listar natureza de operação", "Listagem_Nat_de_operacao", "ListaNaturezaOperacao",
        "Select * From Nat_Oper",
        { faixa("Natureza de operação inicial", "Natureza de operação final", "NAT_OPER", "CODIGO_NATUREZA",
            "Codigo_Natureza", T::Decimal,
            "Preencha corretamente natureza inicial e |a natureza final, para a emissão do relatório.",
            "ERRO NATUREZA DE OPERAÇÃO") },
        " Order by Codigo_Natureza", "Nenhuma natureza de operação foi encontrada.", "LISTAR NATUREZA DE OPERAÇÃO",
        "Natureza operacao : ");
    return d;
}

// The typed code as the value bound to the statement; nothing (after the box) when it is no code of its kind.
std::optional<QVariant> valorDoCodigo(const FaixaListagem& f, const QString& texto, const QString& rotulo)
{
    switch (f.tipo) {
    case TipoCodigo::Texto:
        // Accepts whatever was typed; a blank text is stopped earlier only when the range has a
        // blank message.
        return QVariant(texto.trimmed());
    case TipoCodigo::Inteiro:
        if (!Confere_Codigo_Inteiro(texto, rotulo))
            return std::nullopt;
        // Dereferenced without a test because the check just above accepted the same text.
        return QVariant(*Codigo_Inteiro(texto));
    case TipoCodigo::Decimal: {
        // The look-up gives the code with a decimal comma ("5,101").
        const auto numero = Decimal::parse(QString(texto.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')));
        if (!numero) {
            // The box quotes the text as typed, before trimming and before the comma was replaced,
            // so users recognise their own input.
            ExibeMsg(QStringLiteral("O campo \"") + rotulo + QStringLiteral("\" deve ser um código numérico.|")
                    + QStringLiteral("Valor informado: [") + texto + QLatin1Char(']'),
                QStringLiteral("ERRO CÓDIGO"), MsgErro);
            return std::nullopt;
        }
        return QVariant::fromValue(*numero);
    }
    }
    // Reached only if `tipo` holds a value outside the enumeration; each named kind returns inside
    // the switch.
    return std::nullopt;
}

} // namespace

const QList<DefinicaoListagem>& Definicoes_Listagens()
{
    // Built once, at the first call, and kept until the program ends, so references and pointers
    // into the list stay valid for callers.
    static const QList<DefinicaoListagem> definicoes = montaDefinicoes();
    return definicoes;
}

// The name must match exactly, including case; an unknown screen gives a null pointer, which the
// caller has to test.
const DefinicaoListagem* Definicao_Listagem(const QString& tela)
{
    for (const DefinicaoListagem& d : Definicoes_Listagens())
        if (d.tela == tela)
            return &d;
    return nullptr;
}

// Works in two passes, so a blank code in a later range is reported before a malformed one in the
// first. In the accounts listing, "abc" as initial account with a blank initial sub-group first
// brings up the sub-group message. Missing entries in `codigos` read as empty strings and are
// treated as blank codes.
std::optional<ConsultaRelatorio> Consulta_Listagem(
    const DefinicaoListagem& definicao, const QStringList& codigos, int* faixaComErro, bool* finalComErro)
{
    // The two outputs are written only on a refusal; after success they keep the caller's values.
    const auto erro = [&](int faixa, bool final) {
        if (faixaComErro)
            *faixaComErro = faixa;
        if (finalComErro)
            *finalComErro = final;
        return std::nullopt;
    };
    // Blank pairs first, in range order, as the users know the messages.
    for (int i = 0; i < definicao.faixas.size(); ++i) {
        const FaixaListagem& f = definicao.faixas.at(i);
        if (f.mensagemVazia.isEmpty())
            continue;
        const bool inicialVazio = codigos.value(2 * i).trimmed().isEmpty();
        const bool finalVazio = codigos.value(2 * i + 1).trimmed().isEmpty();
        if (!inicialVazio && !finalVazio)
            continue;
        // True only when the start is filled, the end is blank and the range has a message for
        // that. Codes "5" and "" point at the final edit in the service groups listing; in the
        // sub-group listing they give the shared message and point at the initial edit.
        const bool soFinal = !inicialVazio && !f.mensagemVaziaFinal.isEmpty();
        ExibeMsg(soFinal ? f.mensagemVaziaFinal : f.mensagemVazia, f.tituloVazia, MsgErro);
        return erro(i, soFinal);
    }
    ConsultaRelatorio consulta;
    consulta.sql = definicao.selecao;
    // The search includes the spaces around the word, so a select with its own conditions must
    // have a plain space on both sides of Where. Otherwise a second Where would be added.
    bool temWhere = definicao.selecao.contains(QStringLiteral(" where "), Qt::CaseInsensitive);
    for (int i = 0; i < definicao.faixas.size(); ++i) {
        const FaixaListagem& f = definicao.faixas.at(i);
        // Start first, then end, so the bound values match the two question marks appended after
        // this loop.
        for (int ponta = 0; ponta < 2; ++ponta) {
            const auto valor
                = valorDoCodigo(f, codigos.value(2 * i + ponta), ponta == 0 ? f.rotuloInicial : f.rotuloFinal);
            if (!valor)
                return erro(i, ponta == 1);
            consulta.valores << *valor;
        }
        // For the banks, with codes "001" and "237", the finished text is "Select * From Bancos
        // Where Codigo Between ? and ? Order By Nome".
        consulta.sql += (temWhere ? QStringLiteral(" And ") : QStringLiteral(" Where ")) + f.colunaFiltro
            + QStringLiteral(" Between ? and ?");
        // From the second range on, conditions are joined with And even if the select had no
        // Where.
        temWhere = true;
    }
    // Added after the loop, since SQL wants the order clause behind the conditions.
    consulta.sql += definicao.ordem;
    return consulta;
}

// Comparisons are exact, so a lower-case "s" gives the empty text as well.
QString Nome_Tipo_Conta(const QString& tipo)
{
    if (tipo == QLatin1String("S"))
        return QStringLiteral("Saída");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("Entrada");
    return {};
}

// Has no empty result: a blank column also reads "Despesa".
QString Nome_Receita_Conta(const QString& receita)
{
    return receita == QLatin1String("R") ? QStringLiteral("Receita") : QStringLiteral("Despesa");
}

// A blank column reads "Geral", as does a letter other than "S".
QString Nome_Gerencial_Conta(const QString& soGerencial)
{
    return soGerencial == QLatin1String("S") ? QStringLiteral("Gerencial") : QStringLiteral("Geral");
}

} // namespace pellurix::relatorios

/*
 * Builds a range-listing dialog from data instead of one class per screen. The screen name selects
 * a DefinicaoListagem with the captions, tables and messages, and controlesDa supplies the widget
 * names and look-up for the same ranges. The constructor joins both lists by index and keeps the
 * resulting edits in m_faixas. atualiza later reads those edits in that same order, runs the
 * query, leaves the rows in linhasAtuais and returns the labels for the layout, or nothing when
 * there is no report to produce.
 */
#include "reports/listings/forms/TF_DI_ListagemCadastro.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

// The controls of a range and the look-up that fills it.
struct ControlesFaixa {
    const char* inicial;
    const char* nomeInicial;
    const char* botaoInicial;
    const char* final;
    const char* nomeFinal;
    const char* botaoFinal;
    const char* consulta; // look-up form and its fields
    const char* campoCodigo;
    const char* campoNome;
};

// Entries must stand in the order of the definition's faixas, because the constructor matches them
// by position. A screen that is not in the map gets an empty list and therefore no range widgets.
QList<ControlesFaixa> controlesDa(const QString& tela)
{
    static const QMap<QString, QList<ControlesFaixa>> controles = {
        { QStringLiteral("TF_DI_GrupoServicos"),
            { { "C_Grupo", "C_NomeGrupo", "BtnGrupo", "C_GrupoFinal", "C_NomeGrupoFinal", "BtnGrupoFinal", "", "",
                "" } } },
        { QStringLiteral("TF_DI_SubGruposDeProd"),
            { { "C_Subgrupo", "C_NomeSubGrupo", "BtnSubGrupo", "C_SubgrupoFinal", "C_NomeSubGrupoFinal",
                "BtnSubGrupoFinal", "TF_Cons_SubGruposDeProd", "TabSubG_PrConsCODIGO", "TabSubG_PrConsNOME" } } },
        { QStringLiteral("TF_DI_GruposDeProdutos"),
            { { "C_Grupo", "C_NomeGrupo", "BtnGrupo", "C_GrupoFinal", "C_NomeGrupoFinal", "BtnGrupoFinal",
                "TF_Cons_GruposDeProdutos", "TabGr_ProdConsCODIGO", "TabGr_ProdConsNOME" } } },
        { QStringLiteral("TF_DI_Funcionarios"),
            { { "C_Ini", "C_NomeIni", "BtnIni", "C_Fim", "C_NomeFim", "BtnFim", "TF_Cons_Funcionarios",
                "TabFuncionaConsCODIGO", "TabFuncionaConsNOME" } } },
        { QStringLiteral("TF_DI_PlanosDePagamentos"),
            { { "C_Ini", "C_NomeIni", "BtnIni", "C_Fim", "C_NomeFim", "BtnFim", "TF_Cons_PlanosDePagamentos",
                "TabPlanos_PgConsCODIGO_PLANO", "TabPlanos_PgConsNOME" } } },
        { QStringLiteral("TF_DI_Bancos"),
            { { "C_Ini", "C_NomeIni", "BtnIni", "C_Fim", "C_NomeFim", "BtnFim", "TF_Cons_Bancos", "TabBancosConsCODIGO",
                "TabBancosConsNOME" } } },
        { QStringLiteral("TF_DI_Transportadora"),
            { { "C_Trans", "C_NomeTrans", "BtnTrans", "C_TransFinal", "C_NomeTransFinal", "BtnTransFinal",
                "TF_Cons_Transportadora", "TabTranspConsCODIGO", "TabTranspConsNOME" } } },
        { QStringLiteral("TF_DI_ContasCaixa"),
            { { "C_Conta", "C_NomeConta", "BtnConta", "C_ContaFinal", "C_NomeContaFinal", "BtnContaFinal",
                  "TF_Cons_ContasCaixa", "TabContasConsCONTA", "TabContasConsNOME" },
                { "C_Grupo", "C_NomeGrupo", "BtnGrupo", "C_GrupoFinal", "C_NomeGrupoFinal", "BtnGrupoFinal",
                    "TF_Cons_GruposDeContasCaixa", "TabGr_CtaConsCODIGO", "TabGr_CtaConsNOME" },
                { "C_SubGrupo", "C_NomeSubGrupo", "BtnSubGrupo", "C_SubGrupoFinal", "C_NomeSubGrupoFinal",
                    "BtnSubGrupoFinal", "TF_Cons_SubGruposDeContasCaixa", "TabSubG_CtaConsCODIGO",
                    "TabSubG_CtaConsNOME" },
                { "C_GrSubGr", "C_NomeGruposubGrupo", "BtnGrSubGr", "C_GrSubGrFinal", "C_NomeGruposubGrupoFinal",
                    "BtnGrSubGrFinal", "TF_Cons_GruposDeSGdeContasCaixa", "TabGr_SG_CTConsCODIGO",
                    "TabGr_SG_CTConsNOME" } } },
        { QStringLiteral("TF_DI_Fornece"),
            { { "C_For", "C_NomeIni", "BtnFor", "C_ForFinal", "C_NomeFim", "BtnForFinal", "TF_Cons_Fornece",
                "TabForneceConsCODIGO", "TabForneceConsNOME" } } },
        { QStringLiteral("TF_DI_NatOper"),
            { { "C_Nat", "C_NomeNat", "BtnNat", "C_NatFinal", "C_NomeNatFinal", "BtnNatFinal", "", "", "" } } },
    };
    return controles.value(tela);
}

// Both ends of a range share one selector, so it holds the table, the code column and the look-up
// but none of the edits.
DefinicaoSeletor seletor(const FaixaListagem& f, const ControlesFaixa& c, const QString& tela)
{
    DefinicaoSeletor s;
    s.tabela = f.tabela;
    s.colunaCodigo = f.colunaCodigo;
    s.consulta = QString::fromLatin1(c.consulta);
    s.campoCodigo = QString::fromLatin1(c.campoCodigo);
    s.campoNome = QString::fromLatin1(c.campoNome);
    // These two screens search through a function of their own, which receives the edits to fill.
    if (tela == QLatin1String("TF_DI_GrupoServicos"))
        s.consultaPropria = [](QLineEdit* codigo, QLineEdit* nome) { Consulta_Grupo_Servicos(codigo, nome); };
    else if (tela == QLatin1String("TF_DI_NatOper"))
        s.consultaPropria = [](QLineEdit* codigo, QLineEdit* nome) { Consulta_Natureza_Operacao(codigo, nome); };
    return s;
}

// The parent owns the edit and deletes it with the screen, so the pointers kept in Faixa must not
// be deleted.
QLineEdit* edit(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QPushButton* botaoConsulta(const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

// The base receives the name with its prefix changed, so TF_DI_Fornece becomes F_DI_Fornece. The
// definition is looked up here as well because m_definicao does not exist yet while the base is
// being built. An unknown screen shows its own name as the caption.
TF_DI_ListagemCadastro::TF_DI_ListagemCadastro(const QString& tela, QWidget* pai)
    : TelaRelatorio(QString(tela).replace(QStringLiteral("TF_"), QStringLiteral("F_")),
        Definicao_Listagem(tela) ? Definicao_Listagem(tela)->legenda : tela, QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    // Without a definition m_definicao keeps its default values.
    if (const DefinicaoListagem* d = Definicao_Listagem(tela))
        m_definicao = *d;
    const QList<ControlesFaixa> controles = controlesDa(tela);
    // Stops at the shorter list, so a range described on one side only gets no widgets.
    // TF_DI_ContasCaixa has four entries and can fill rows 0 to 3.
    for (int i = 0; i < m_definicao.faixas.size() && i < controles.size(); ++i) {
        const FaixaListagem& f = m_definicao.faixas.at(i);
        const ControlesFaixa& c = controles.at(i);
        const DefinicaoSeletor s = seletor(f, c, tela);
        Faixa faixa { edit(c.inicial, this), edit(c.nomeInicial, this), edit(c.final, this), edit(c.nomeFinal, this) };
        adicionaSeletor(
            i, 0, f.rotuloInicial, faixa.inicial, faixa.nomeInicial, botaoConsulta(c.botaoInicial, this), s);
        adicionaSeletor(i, 4, f.rotuloFinal, faixa.final, faixa.nomeFinal, botaoConsulta(c.botaoFinal, this), s);
        preencheFaixa(faixa.inicial, faixa.nomeInicial, faixa.final, faixa.nomeFinal, s);
        // Works on the text that preencheFaixa leaves in the edits, so it has to come after it: a
        // code shown as 1,05 becomes 1.05.
        if (f.tipo == TipoCodigo::Decimal)
            for (QLineEdit* e : { faixa.inicial, faixa.final })
                e->setText(e->text().replace(QLatin1Char(','), QLatin1Char('.')));
        m_faixas << faixa;
    }
    listaLayouts(m_definicao.prefixo);
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
    // first() needs a non-empty list, hence the test for a screen without ranges.
    if (!m_faixas.isEmpty())
        m_faixas.first().inicial->setFocus();
}

// The output kind is ignored: preview, print and export pass through the same checks.
std::optional<DadosLayout> TF_DI_ListagemCadastro::atualiza(SaidaRelatorio)
{
    // Codes go in pairs, start then end: range i sits at positions 2i and 2i+1, so the third range
    // begins at position 4.
    QStringList codigos;
    for (const Faixa& f : m_faixas)
        codigos << f.inicial->text() << f.final->text();
    int faixaComErro = 0;
    bool finalComErro = false;
    const auto consulta = Consulta_Listagem(m_definicao, codigos, &faixaComErro, &finalComErro);
    // The query reports which range failed and at which end, and the focus goes to that edit. The
    // bound test keeps a screen without ranges from indexing an empty list.
    if (!consulta) {
        if (faixaComErro < m_faixas.size())
            (finalComErro ? m_faixas[faixaComErro].final : m_faixas[faixaComErro].inicial)->setFocus();
        return std::nullopt;
    }
    // The rows are replaced before the empty test, so a search that finds nothing also discards
    // the rows of the previous one.
    linhasAtuais = Le_Linhas(*consulta);
    if (linhasAtuais.vazia()) {
        ExibeMsg(m_definicao.nadaEncontrado, m_definicao.tituloNada, MsgErro);
        return std::nullopt;
    }
    DadosLayout dados;
    // The title names the first range only, even on a screen with several: after rotuloTitulo it
    // reads, for instance, "ALFA PECAS a BETA LTDA". The names come from the edits as they stand
    // on the screen.
    if (!m_faixas.isEmpty())
        dados.rotulos.insert(QStringLiteral("C_Titulo"),
            m_definicao.rotuloTitulo + m_faixas.first().nomeInicial->text() + QStringLiteral(" a ")
                + m_faixas.first().nomeFinal->text());
    // The payment plan listing also carries the name of the logged-in user.
    if (m_definicao.tela == QLatin1String("TF_DI_PlanosDePagamentos"))
        dados.rotulos.insert(
            QStringLiteral("C_Titulo1"), QStringLiteral("Funcionário: ") + Nome_Funcionario(sessao().iCodigoUsuario));
    return dados;
}

} // namespace pellurix::relatorios

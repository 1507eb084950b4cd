/*
 * Builds the payables screen and turns its state into a printed report. The constructor creates
 * the controls, links those that depend on one another and sets the starting values. On a run,
 * atualiza copies the controls into a FiltroPagar, has the query built and read, records the
 * emission and returns the labels for the layout. The layout is not picked by the user: the style
 * group and the detail check box decide it. The rows stay in linhasAtuais and the subtitle in
 * m_subtitulo.
 */
#include "reports/finance/forms/TF_DI_DupPagar.h"

#include "platform/Relogio.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/core/Sessao.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace pellurix::relatorios {
namespace {

using financeiro::novoBotao;
using financeiro::novoEdit;

DefinicaoSeletor seletorCusto() { return financeiro::seletor("CCUSTOS", "TF_Cons_CentroDeCustos", "TabCCustosCons"); }
DefinicaoSeletor seletorFornecedor() { return financeiro::seletor("FORNECE", "TF_Cons_Fornece", "TabForneceCons"); }
DefinicaoSeletor seletorBanco() { return financeiro::seletor("BANCOS", "TF_Cons_Bancos", "TabBancosCons"); }

} // namespace

TF_DI_DupPagar::TF_DI_DupPagar(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_DupPagar"), QStringLiteral("Duplicatas a pagar (F_DI_DupPagar)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    // The order of the options in these groups is a contract: filtro() casts the chosen index
    // straight to an enum, so moving or inserting an option changes what is queried unless the
    // enum follows.
    C_Situacao = new GrupoOpcoes(QStringLiteral("C_Situacao"), QStringLiteral(" &Situação "),
        { QStringLiteral("À pagar"), QStringLiteral("Pagas"), QStringLiteral("Todas") }, this);
    RG_TipoDoc = new GrupoOpcoes(QStringLiteral("RG_TipoDoc"), QStringLiteral(" &Tipo doc. "),
        { QStringLiteral("Duplicata"), QStringLiteral("Cheque"), QStringLiteral("Todos") }, this);
    RG_EstiloRelat = new GrupoOpcoes(QStringLiteral("RG_EstiloRelat"), QStringLiteral(" &Estilo relatório  "),
        { QStringLiteral("Analítico"), QStringLiteral("Sintético") }, this);
    G_Intervalo = new QGroupBox(QStringLiteral(" &Intervalo de filtro "), this);
    G_Intervalo->setObjectName(QStringLiteral("G_Intervalo"));
    auto* intervalo = new QGridLayout(G_Intervalo);
    C_Listar = new GrupoOpcoes(QStringLiteral("C_Listar"), QStringLiteral(" Seleção de intervalo"),
        { QStringLiteral("Por data de baixa"), QStringLiteral("Por vencimento"), QStringLiteral("Por período de entrada"),
            QStringLiteral("Documentos em atraso") },
        G_Intervalo);
    C_DataIni = financeiro::novaData("C_DataIni", G_Intervalo, QStringLiteral("99/99/9999;_"));
    C_DataFim = financeiro::novaData("C_DataFim", G_Intervalo, QStringLiteral("99/99/9999;_"));
    intervalo->addWidget(C_Listar, 0, 0, 2, 1);
    intervalo->addWidget(new QLabel(QStringLiteral("Data inicial"), G_Intervalo), 0, 1);
    intervalo->addWidget(C_DataIni, 0, 2);
    intervalo->addWidget(new QLabel(QStringLiteral("Data final"), G_Intervalo), 1, 1);
    intervalo->addWidget(C_DataFim, 1, 2);
    // Disabled dates pass unchecked. They are disabled when overdue documents are listed, and a
    // half-typed date must not hold the user there.
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return !data->isEnabled() || Valida_Data(data->text(), false); });
    CB_MostrarHistoricoDetalhado = new QCheckBox(QStringLiteral("&Mostrar histórico detalhado."), this);
    CB_MostrarHistoricoDetalhado->setObjectName(QStringLiteral("CB_MostrarHistoricoDetalhado"));
    filtros->addWidget(C_Situacao, 0, 0, 1, 2);
    filtros->addWidget(G_Intervalo, 0, 2, 1, 4);
    filtros->addWidget(RG_TipoDoc, 1, 0, 1, 2);
    filtros->addWidget(RG_EstiloRelat, 1, 2, 1, 2);
    filtros->addWidget(CB_MostrarHistoricoDetalhado, 1, 4, 1, 2);

    // Builds one row of the form: code and name for the start of a range, then for its end. The
    // edits come in as references to the member pointers, so the members are set here, and this
    // must happen before adicionaSeletor receives them.
    const auto faixa = [this](int linha, const QString& rotuloIni, const QString& rotuloFim, QLineEdit*& ini,
                           const char* nomeIni, QLineEdit*& nomeEditIni, const char* nomeNomeIni, const char* botaoIni,
                           QLineEdit*& fim, const char* nomeFim, QLineEdit*& nomeEditFim, const char* nomeNomeFim,
                           const char* botaoFim, const DefinicaoSeletor& def) {
        ini = novoEdit(nomeIni, this);
        fim = novoEdit(nomeFim, this);
        nomeEditIni = novoEdit(nomeNomeIni, this);
        nomeEditFim = novoEdit(nomeNomeFim, this);
        adicionaSeletor(linha, 0, rotuloIni, ini, nomeEditIni, novoBotao(botaoIni, this), def);
        adicionaSeletor(linha, 4, rotuloFim, fim, nomeEditFim, novoBotao(botaoFim, this), def);
        preencheFaixa(ini, nomeEditIni, fim, nomeEditFim, def);
    };
    faixa(2, QStringLiteral("Centro de custos inicial"), QStringLiteral("Centro de custos final"), C_Custo, "C_Custo",
        C_NomeCusto, "C_NomeCusto", "BtnCusto", C_CustoFinal, "C_CustoFinal", C_NomeCustoFinal, "C_NomeCustoFinal",
        "BtnCustoFim", seletorCusto());
    faixa(3, QStringLiteral("Fornecedor inicial"), QStringLiteral("Fornecedor final"), C_For, "C_For", C_NomeFor,
        "C_NomeFor", "BtnFor", C_ForFinal, "C_ForFinal", C_NomeForFinal, "C_NomeForFinal", "BtnForFim",
        seletorFornecedor());
    faixa(4, QStringLiteral("Banco inicial"), QStringLiteral("Banco final"), C_BancoIni, "C_BancoIni", C_NomeBancoIni,
        "C_NomeBancoIni", "BtnBancoIni", C_BancoFin, "C_BancoFin", C_NomeBancoFin, "C_NomeBancoFin", "BtnBancoFin",
        seletorBanco());
    faixa(5, QStringLiteral("Filial inicial"), QStringLiteral("Filial final"), C_CodFilialIni, "C_CodFilialIni",
        C_NomeFilialIni, "C_NomeFilialIni", "BtnFilialIni", C_CodFilialFin, "C_CodFilialFin", C_NomeFilialFin,
        "C_NomeFilialFin", "BtnFilialFin", financeiro::seletorFilial());
    for (QLineEdit* c : { C_Custo, C_CustoFinal, C_For, C_ForFinal })
        c->setMaxLength(7);
    // Starts the branch range at the session's branch on both ends, replacing whatever the row
    // builder put there. The names are refreshed by hand because setText does not count as the
    // user finishing an edit.
    C_CodFilialIni->setText(QString::number(sessao().iCodigoFilial));
    C_CodFilialFin->setText(QString::number(sessao().iCodigoFilial));
    mostraNome(C_CodFilialIni, C_NomeFilialIni, financeiro::seletorFilial());
    mostraNome(C_CodFilialFin, C_NomeFilialFin, financeiro::seletorFilial());

    // Keeps the situation in step with the kind of listing. By settlement date (0) only paid
    // documents make sense, so "Pagas" is chosen and locked; overdue (3) locks "À pagar" and
    // switches the dates off. Due date (1) and entry period (2) leave the situation to the user.
    C_Listar->aoEscolher = [this] {
        const int listar = C_Listar->indice();
        C_Situacao->setEnabled(listar == 1 || listar == 2);
        if (listar == 0)
            C_Situacao->escolhe(1);
        else if (listar == 3)
            C_Situacao->escolhe(0);
        Habilita_Datas(listar != 3);
        if (listar != 3)
            C_DataIni->setFocus();
    };
    // Choosing listing 1 does not touch the situation, so "Todas" stands as the starting value.
    C_Situacao->escolhe(2);
    C_Listar->escolhe(1);
    RG_TipoDoc->escolhe(2);
    // The period starts as the last 30 days: on 31/03/2026 it runs from 01/03/2026 to 31/03/2026.
    // The four-digit year matches the input mask of these two fields.
    const QDate hoje = plataforma::agora().date();
    C_DataIni->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));

    // No layout list: the style and the detail option choose the layout.
    listaLayouts(QStringLiteral("Contas_a_Pagar_"));
    // The box only displays the layout in use; escolheLayout sets it from code, which a disabled
    // box still allows.
    CB_NomeRelatorio->setEnabled(false);
    RG_EstiloRelat->aoEscolher = [this] { escolheLayout(); };
    connect(CB_MostrarHistoricoDetalhado, &QCheckBox::toggled, this, [this] { escolheLayout(); });
    // Called once by hand so that the box agrees with the starting options before the user touches
    // them.
    escolheLayout();
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exp. Excel"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
}

// Selects by text, so the list must already have been loaded by listaLayouts and must contain the
// name Layout_Pagar returns. A combo box that is not editable keeps its old choice when the text
// is not found.
void TF_DI_DupPagar::escolheLayout()
{
    CB_NomeRelatorio->setCurrentText(Layout_Pagar(RG_EstiloRelat->indice() == 1, CB_MostrarHistoricoDetalhado->isChecked()));
}

void TF_DI_DupPagar::Habilita_Datas(bool habilita)
{
    financeiro::habilitaDatas({ C_DataIni, C_DataFim }, habilita);
}

// Copies the texts as typed, without trimming or checking; Consulta_Pagar judges them. The names
// beside the codes are left out, since they serve only the labels in atualiza.
FiltroPagar TF_DI_DupPagar::filtro() const
{
    FiltroPagar f;
    f.situacao = static_cast<SituacaoPagar>(C_Situacao->indice());
    f.listar = static_cast<ListarPagar>(C_Listar->indice());
    f.tipoDoc = static_cast<TipoDocPagar>(RG_TipoDoc->indice());
    f.dataInicial = C_DataIni->text();
    f.dataFinal = C_DataFim->text();
    f.custoInicial = C_Custo->text();
    f.custoFinal = C_CustoFinal->text();
    f.fornecedorInicial = C_For->text();
    f.fornecedorFinal = C_ForFinal->text();
    f.bancoInicial = C_BancoIni->text();
    f.bancoFinal = C_BancoFin->text();
    f.filialInicial = C_CodFilialIni->text();
    f.filialFinal = C_CodFilialFin->text();
    return f;
}

// An empty result stops the run, which happens on a bad filter, on no rows and on a failed audit
// record. The output kind is ignored: preview, print and export get the same data.
std::optional<DadosLayout> TF_DI_DupPagar::atualiza(SaidaRelatorio)
{
    escolheLayout();
    const FiltroPagar f = filtro();
    // The day is read once and given to both the query and the subtitle, so a run across midnight
    // cannot print a subtitle for another day than the one queried.
    const QDate hoje = plataforma::agora().date();
    CampoPagar foco = CampoPagar::Nenhum;
    const auto consulta = Consulta_Pagar(f, hoje, &foco);
    if (!consulta) {
        // Indexed by the value of CampoPagar, so the order must follow that enum: value 2 focuses
        // C_Custo and value 9 C_CodFilialFin. The first two slots are null and leave the focus
        // where it is. A new enum value needs a slot here.
        QWidget* campos[] = { nullptr, nullptr, C_Custo, C_CustoFinal, C_For, C_ForFinal, C_BancoIni, C_BancoFin,
            C_CodFilialIni, C_CodFilialFin };
        if (QWidget* w = campos[static_cast<int>(foco)])
            w->setFocus();
        return std::nullopt;
    }
    // Replaces the rows of the previous run even when nothing is found, while m_subtitulo keeps
    // its old text in that case.
    linhasAtuais = Le_Linhas(*consulta);
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhuma duplicata foi encontrado."), QStringLiteral("DOCUMENTOS A PAGAR"), MsgErro);
        return std::nullopt;
    }
    m_subtitulo = Subtitulo_Pagar(f, hoje);
    // Without the audit record there is no output. The receivables screen differs: there a failed
    // record does not stop the report.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE DOCUMENTOS A PAGAR")))
        return std::nullopt;
    // The five keys are the label names listed in registraPagar. The codes come from the filter
    // that was queried, the names from the edits beside them.
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("SubTitulo"), m_subtitulo);
    dados.rotulos.insert(QStringLiteral("CentroCusto"),
        QStringLiteral(">C.Custo inicial:") + Formata_Codigo_Nome(f.custoInicial, C_NomeCusto->text(), true)
            + QStringLiteral(" >C.Custo final:") + Formata_Codigo_Nome(f.custoFinal, C_NomeCustoFinal->text(), true));
    dados.rotulos.insert(QStringLiteral("Fornecedor"),
        QStringLiteral(">Fornec. inicial:") + Formata_Codigo_Nome(f.fornecedorInicial, C_NomeFor->text(), true)
            + QStringLiteral(" >Fornec. final:") + Formata_Codigo_Nome(f.fornecedorFinal, C_NomeForFinal->text(), true));
    dados.rotulos.insert(QStringLiteral("Banco"),
        QStringLiteral(">Banco inicial..:") + Formata_Codigo_Nome(f.bancoInicial, C_NomeBancoIni->text(), false)
            + QStringLiteral(" >Banco final..:") + Formata_Codigo_Nome(f.bancoFinal, C_NomeBancoFin->text(), false));
    dados.rotulos.insert(QStringLiteral("Filial"),
        Texto_Filtro_Filiais_Pagar(
            f.filialInicial, C_NomeFilialIni->text(), f.filialFinal, C_NomeFilialFin->text()));
    return dados;
}

} // namespace pellurix::relatorios

/*
 * Runs the service-order report screen: it collects the filters, checks them, reads the rows and
 * hands the labels to the chosen layout. The constructor builds six code ranges from one table and
 * sets their defaults. On output, atualiza calls Valida_Filtros, packs the screen into a FiltroOS
 * through filtro, reads summary and detailed rows, and picks between them by the layout's name.
 * Option groups pass on their index as it stands, so the order of their captions is part of the
 * filter's meaning.
 */
#include "reports/services/forms/TF_DI_OS_Relat.h"

#include "platform/Relogio.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/services/RelatorioOrdensServico.h"
#include "reports/services/forms/LayoutsOrdensServico.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

// The mask is set only when one is given; the code edits stay free text and are cleaned up by
// codigoDigitado.
QLineEdit* editOS(const char* nome, QWidget* pai, const QString& mascara = {})
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (!mascara.isEmpty())
        Definir_Mascara(e, mascara);
    return e;
}

QPushButton* botaoOS(const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// The look-up function is captured as a plain pointer and called with no null test, so a caller
// that passes nullptr must replace consultaPropria before the selector is used. The look-up's
// integer result is dropped.
DefinicaoSeletor seletorOS(const char* tabela, const char* colunaNome, int (*consulta)(QLineEdit*, QLineEdit*))
{
    DefinicaoSeletor s;
    s.tabela = QString::fromLatin1(tabela);
    s.colunaCodigo = QStringLiteral("CODIGO");
    s.colunaNome = QString::fromLatin1(colunaNome);
    s.consultaPropria = [consulta](QLineEdit* codigo, QLineEdit* nome) { consulta(codigo, nome); };
    return s;
}

DefinicaoSeletor seletorClienteOS()
{
    // Consulta_Cliente takes a third argument and doesn't fit the pointer type seletorOS expects.
    // So nullptr is passed and the look-up replaced below, along with the code column, which has
    // another name in this table.
    DefinicaoSeletor s = seletorOS("CLIENTES", "NOME", nullptr);
    s.colunaCodigo = QStringLiteral("CODIGO_CLIENTE");
    s.consultaPropria = [](QLineEdit* codigo, QLineEdit* nome) { Consulta_Cliente(codigo, nome, 0); };
    return s;
}

// A range code as typed; a text that is no whole number is read as its digits alone ("12a" is 12).
QString codigoDigitado(const QLineEdit* edit)
{
    const QString texto = edit->text().trimmed();
    return E_Inteiro_Com_Sinal(texto) ? texto : Somente_Numeros_Zeros(texto, 0);
}

// A text that yields no number counts as 0, so callers that must tell a blank from a zero have to
// test the text first, as faixaOpcional does.
qint64 codigoNumerico(const QLineEdit* edit)
{
    return Codigo_Inteiro(codigoDigitado(edit)).value_or(0);
}

// One blank end is enough to drop the whole range, and the filter then carries no value instead of
// a range that starts or ends at 0. The two codes are passed in the order typed.
std::optional<FaixaCodigos> faixaOpcional(const QLineEdit* inicial, const QLineEdit* final)
{
    if (inicial->text().trimmed().isEmpty() || final->text().trimmed().isEmpty())
        return std::nullopt;
    return FaixaCodigos { codigoNumerico(inicial), codigoNumerico(final) };
}

// The codes decide, not the texts: two different codes that share a name still print as a range,
// while equal codes print the first text once. Codes 3 and 7 give "3 a 7"; 3 and 3 give "3".
QString faixaTexto(
    const QString& inicialCodigo, const QString& finalCodigo, const QString& inicial, const QString& final)
{
    return inicialCodigo.trimmed() != finalCodigo.trimmed() ? inicial + QStringLiteral(" a ") + final : inicial;
}

} // namespace

TF_DI_OS_Relat::TF_DI_OS_Relat(QWidget* pai)
    : TelaRelatorio(
        QStringLiteral("F_DI_RelOs"), QStringLiteral("OS. (F_DI_RelOs)"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    // Comes first because carregaModelos, called near the end of this constructor, fills the
    // layout box from the catalogue.
    registrarLayoutsOrdensServico();
    EstiloRelatorio = new GrupoOpcoes(QStringLiteral("EstiloRelatorio"), QStringLiteral("Estilo Relatório"),
        { QStringLiteral("F3 - Resumido"), QStringLiteral("F4 - Detalhado") }, this);
    rgValores = new GrupoOpcoes(QStringLiteral("rgValores"), QStringLiteral(" Valores "),
        { QStringLiteral("Todos"), QStringLiteral("NFC-e"), QStringLiteral("NF-e") }, this);
    rgValores->setToolTip(QStringLiteral("Mostrar todos os valores dos serviços e produtos, ou apenas NFC-e ou NF-e"));
    RG_Filtrar = new GrupoOpcoes(QStringLiteral("RG_Filtrar"), QStringLiteral("Filtro de data"),
        { QStringLiteral("F5 - Emissão"), QStringLiteral("F6 - Quitação"), QStringLiteral("F7 - Fechamento") }, this);
    RG_TipoRelat = new GrupoOpcoes(QStringLiteral("RG_TipoRelat"), QStringLiteral("Vendas via"),
        { QStringLiteral("Ctrl+D [OS e Pedido]"), QStringLiteral("Ctrl+O [OS]"), QStringLiteral("Ctrl+P [Pedido]") },
        this);
    RG_Local = new GrupoOpcoes(QStringLiteral("RG_Local"), QStringLiteral("Local O.S."),
        { QStringLiteral("Ctrl+T  [Todas]"), QStringLiteral("Ctrl+I   [Internas]"),
            QStringLiteral("Ctrl+E  [Externas]") },
        this);
    auto* grupoStatus = new QGroupBox(QStringLiteral("&Status"), this);
    auto* gradeStatus = new QGridLayout(grupoStatus);
    C_Status = new QComboBox(grupoStatus);
    C_Status->setObjectName(QStringLiteral("C_Status"));
    C_Status->addItems({ QStringLiteral("Abertas     (Não Quitadas)"), QStringLiteral("Fechadas (Não Quitadas)"),
        QStringLiteral("Fechadas (Quitadas e Abertas)"), QStringLiteral("Quitadas"), QStringLiteral("Todas") });
    // Adding items to an empty combo box selects the first one; this clears it, so the screen
    // opens with no status chosen. filtro passes the index on unchanged, as -1 until something
    // selects an entry.
    C_Status->setCurrentIndex(-1);
    chkCaixaOS = new QCheckBox(QStringLiteral("Caixa de OS"), grupoStatus);
    chkCaixaOS->setObjectName(QStringLiteral("chkCaixaOS"));
    chkCaixaOS->setToolTip(QStringLiteral("Realiza os  mesmos filtros usados no relatório de caixa"));
    gradeStatus->addWidget(C_Status, 0, 0);
    gradeStatus->addWidget(chkCaixaOS, 1, 0);

    auto* datas = new QWidget(this);
    auto* gradeDatas = new QGridLayout(datas);
    LB_Datas = new QLabel(QStringLiteral("Emitidas em "), datas);
    LB_Datas->setObjectName(QStringLiteral("LB_Datas"));
    C_DataIni = editOS("C_DataIni", datas, QStringLiteral("99/99/9999;_"));
    C_DataFim = editOS("C_DataFim", datas, QStringLiteral("99/99/9999;_"));
    gradeDatas->addWidget(LB_Datas, 0, 0);
    gradeDatas->addWidget(C_DataIni, 0, 1);
    gradeDatas->addWidget(new QLabel(QStringLiteral("a"), datas), 0, 2);
    gradeDatas->addWidget(C_DataFim, 0, 3);
    // The edit is captured by pointer, so the check reads the text present when it runs and not
    // the one at construction.
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return Valida_Data(data->text(), false); });

    filtros->addWidget(EstiloRelatorio, 0, 0, 1, 2);
    filtros->addWidget(rgValores, 0, 2, 1, 2);
    filtros->addWidget(RG_Filtrar, 0, 4, 1, 2);
    filtros->addWidget(grupoStatus, 0, 6, 1, 2);
    filtros->addWidget(RG_TipoRelat, 1, 0, 1, 2);
    filtros->addWidget(RG_Local, 1, 2, 1, 2);
    filtros->addWidget(datas, 1, 4, 1, 4);

    // One entry describes a pair of ranges. It holds the addresses of the members, not their
    // values, because the edits don't exist yet and the loop below creates them through these
    // addresses.
    struct Faixa {
        QLineEdit **inicial, **final, **nomeInicial, **nomeFinal;
        const char *nomes[4], *botoes[2], *rotulos[2];
        DefinicaoSeletor seletor;
    };
    const Faixa faixas[] = {
        { &C_CliIni, &C_CliFim, &C_CliNomeIni, &C_CliNomeFim,
            { "C_CliIni", "C_CliFim", "C_CliNomeIni", "C_CliNomeFim" }, { "BtnCliIni", "BtnCliFim" },
            { "Cliente inicial", "Cliente final" }, seletorClienteOS() },
        { &C_TecIni, &C_TecFim, &C_TecNomeIni, &C_TecNomeFim,
            { "C_TecIni", "C_TecFim", "C_TecNomeIni", "C_TecNomeFim" }, { "BtnTecIni", "BtnTecFim" },
            { "Técnico inicial", "Técnico final" }, seletorOS("FUNCIONA", "NOME", &Consulta_Funcionario) },
        { &C_AndaOScod, &C_AndaOScodFinal, &C_AndaOSnome, &C_AndaOSnomeFinal,
            { "C_AndaOScod", "C_AndaOScodFinal", "C_AndaOSnome", "C_AndaOSnomeFinal" }, { "BtnAndaIni", "BtnAndaFim" },
            { "Andam. O.S. inicial", "Andam. O.S. final" }, seletorOS("ANDAMENTO_OS", "NOME", &Consulta_Andamento_OS) },
        { &C_FilialIni, &C_FilialFim, &C_NomeFilialIni, &C_NomeFilialFim,
            { "C_FilialIni", "C_FilialFim", "C_NomeFilialIni", "C_NomeFilialFim" },
            { "Btn_FilialIni", "Btn_FilialFim" }, { "Filial inicial", "Filial final" },
            seletorOS("FILIAIS", "NOME", &Consulta_Filial) },
        { &C_GrServicoINI, &C_GrServicoFIN, &C_GrServicoNomeINI, &C_GrServicoNomeFin,
            { "C_GrServicoINI", "C_GrServicoFIN", "C_GrServicoNomeINI", "C_GrServicoNomeFin" },
            { "BtnGrServicoINI", "BtnGrServicoFIN" }, { "Gr. Serviço inicial", "Gr. Serviço final" },
            seletorOS("GR_SERV", "NOME", &Consulta_Grupo_Servicos) },
        { &C_SubGrProdINI, &C_SubGrProdFIN, &C_SubGrProdNomeINI, &C_SubGrProdNomeFIN,
            { "C_SubGrProdINI", "C_SubGrProdFIN", "C_SubGrProdNomeINI", "C_SubGrProdNomeFIN" },
            { "BtnSubGrProdINI", "BtnSubGrProdFIN" }, { "SubGr. Prod. inicial", "SubGr. Prod. final" },
            seletorOS("SUBG_PR", "NOME", &Consulta_SubGrupo_Produtos) },
    };
    // Rows 0 and 1 hold the option groups, the status and the dates; each range then takes one
    // row, with its initial code at column 0 and its final code at column 4.
    int linha = 2;
    for (const Faixa& f : faixas) {
        // The edits here follow the same order as nomes: initial code, final code, initial name,
        // final name. Changing one order without the other would give the edits each other's
        // object names.
        QLineEdit** edits[] = { f.inicial, f.final, f.nomeInicial, f.nomeFinal };
        for (int i = 0; i < 4; ++i)
            *edits[i] = editOS(f.nomes[i], this);
        // Qt runs slots in the order they were connected, so this loop must stay above the
        // adicionaSeletor calls. With "12a" typed, the edit already reads "12" when the name is
        // looked up.
        for (QLineEdit* codigo : { *f.inicial, *f.final })
            // Before the frame shows the name: a code typed with letters is looked up by its digits.
            connect(codigo, &QLineEdit::editingFinished, this, [codigo] { codigo->setText(codigoDigitado(codigo)); });
        adicionaSeletor(linha, 0, QString::fromUtf8(f.rotulos[0]), *f.inicial, *f.nomeInicial,
            botaoOS(f.botoes[0], this), f.seletor);
        adicionaSeletor(
            linha, 4, QString::fromUtf8(f.rotulos[1]), *f.final, *f.nomeFinal, botaoOS(f.botoes[1], this), f.seletor);
        // Compares the widgets themselves, which works because this entry's edits were created a
        // few lines above. The branch range opens on the session's own branch at both ends; the
        // other ranges are filled by preencheFaixa.
        if (*f.inicial == C_FilialIni) {
            const QString filial = QString::number(sessao().iCodigoFilial);
            C_FilialIni->setText(filial);
            C_FilialFim->setText(filial);
            // Text set from code doesn't emit editingFinished, so the branch names are shown by an
            // explicit call.
            mostraNome(C_FilialIni, C_NomeFilialIni, f.seletor);
            mostraNome(C_FilialFim, C_NomeFilialFim, f.seletor);
        } else {
            preencheFaixa(*f.inicial, *f.nomeInicial, *f.final, *f.nomeFinal, f.seletor);
        }
        ++linha;
    }

    // The clock is read once, so both ends of the period rest on the same day even around
    // midnight. For 31/03/2024 the period opens as 01/03/2024 to 31/03/2024.
    const QDate hoje = plataforma::agora().date();
    C_DataIni->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // The handlers are attached after the defaults are in place, so the first list of layouts has
    // to be loaded by the direct call to carregaModelos below.
    EstiloRelatorio->aoEscolher = [this] { carregaModelos(); };
    RG_Filtrar->aoEscolher = [this] { escolheFiltroData(); };
    // The signal is clicked, which setChecked doesn't emit, so the filters change when the user
    // acts on the box and not when code merely sets its state.
    connect(chkCaixaOS, &QCheckBox::clicked, this, [this] { escolheCaixaOS(); });
    carregaModelos();
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar"));
    C_DataIni->setFocus();
}

// Reloads the list and selects its first layout, so changing the style drops the layout chosen
// before. Layouts_Ordens_Servico puts the summary's own layouts first, which makes one of them the
// default when there is one.
void TF_DI_OS_Relat::carregaModelos()
{
    CB_NomeRelatorio->clear();
    CB_NomeRelatorio->addItems(Layouts_Ordens_Servico(EstiloRelatorio->indice() == 1));
    // An empty list leaves the box with no selection and thus an empty layout name.
    CB_NomeRelatorio->setCurrentIndex(CB_NomeRelatorio->count() > 0 ? 0 : -1);
}

void TF_DI_OS_Relat::escolheFiltroData()
{
    // The index follows the captions of RG_Filtrar: 0 issue, 1 payment, 2 closing.
    switch (RG_Filtrar->indice()) {
    case 0:
        LB_Datas->setText(QStringLiteral("Emitidas em "));
        C_Status->setCurrentIndex(0);
        C_Status->setEnabled(true);
        break;
    case 1:
        LB_Datas->setText(QStringLiteral("Quitadas em "));
        // Entry 2 is "Fechadas (Quitadas e Abertas)". By payment date the status is fixed to it
        // and locked, so the user can't combine that date with another status.
        C_Status->setCurrentIndex(2);
        C_Status->setEnabled(false);
        break;
    // The closing date changes just the caption and leaves the status and its enabled state alone.
    default:
        LB_Datas->setText(QStringLiteral("Fechadas em "));
        break;
    }
    C_DataIni->setFocus();
}

void TF_DI_OS_Relat::escolheCaixaOS()
{
    const bool caixa = chkCaixaOS->isChecked();
    // The date filter is chosen first and the status set afterwards, so the values below win over
    // what escolheFiltroData sets if the choice runs it. Ticked, the box means closing date (2)
    // with status 2; unticked, both go back to 0.
    RG_Filtrar->escolhe(caixa ? 2 : 0);
    C_Status->setCurrentIndex(caixa ? 2 : 0);
    // Both controls are locked while the box is ticked, so the combination can't be altered on
    // screen. teclasProprias tests the same enabled state before F5 to F7 change the date filter.
    RG_Filtrar->setEnabled(!caixa);
    C_Status->setEnabled(!caixa);
}

bool TF_DI_OS_Relat::Valida_Filtros()
{
    struct Verificacao {
        QLineEdit* edit;
        const char* tabela;
        const char* coluna;
        const char* texto;
        const char* titulo;
    };
    // The order here is the order in which errors are reported. An entry without a table, as for
    // the branches, is tested for being filled in and is not looked up.
    const Verificacao verificacoes[] = {
        { C_FilialIni, nullptr, nullptr, "A filial inicial deve ser informada.", "ERRO CÓD. FILIAL" },
        { C_FilialFim, nullptr, nullptr, "A filial final deve ser informada.", "ERRO CÓD. FILIAL" },
        { C_CliIni, "CLIENTES", "CODIGO_CLIENTE", "Deve ser informada um cliente inicial válido.",
            "ERRO CÓD. CLIENTE" },
        { C_CliFim, "CLIENTES", "CODIGO_CLIENTE", "Deve ser informada um cliente final válido.", "ERRO CÓD. CLIENTE" },
        { C_TecIni, "FUNCIONA", "CODIGO", "Deve ser informada um funcionário inicial válido.",
            "ERRO CÓD. FUNCIONÁRIO" },
        { C_TecFim, "FUNCIONA", "CODIGO", "Deve ser informada um funcionário final válido.", "ERRO CÓD. FUNCIONÁRIO" },
        { C_AndaOScod, "ANDAMENTO_OS", "CODIGO", "Deve ser informada um andamento de O.S. inicial válido.",
            "ERRO CÓD. ANDAMENTO O.S." },
        { C_AndaOScodFinal, "ANDAMENTO_OS", "CODIGO", "Deve ser informada um andamento de O.S. final válido.",
            "ERRO CÓD. ANDAMENTO O.S." },
        { C_GrServicoINI, "GR_SERV", "CODIGO", "Deve ser informada um grupo de serviço inicial válido.",
            "ERRO GRUPO DE SERVIÇO" },
        { C_GrServicoFIN, "GR_SERV", "CODIGO", "Deve ser informada um grupo de serviço final válido.",
            "ERRO GRUPO DE SERVIÇO" },
        { C_SubGrProdINI, "SUBG_PR", "CODIGO", "Deve ser informada um sub-grupo de produto inicial válido.",
            "ERRO SUB-GRUPO DE PRODUTO" },
        { C_SubGrProdFIN, "SUBG_PR", "CODIGO", "Deve ser informada um sub-grupo de produto final válido.",
            "ERRO SUB-GRUPO DE PRODUTO" },
    };
    for (const Verificacao& v : verificacoes) {
        // Reads the code through the same cleaning that filtro uses for these ranges, apart from
        // the technicians, so "12a" is checked as 12 and filtered as 12.
        const QString codigo = codigoDigitado(v.edit);
        bool valido = !codigo.isEmpty();
        // Only whole numbers are looked up: the code columns are numbers.
        if (valido && v.tabela)
            valido = Codigo_Inteiro(codigo)
                && !MostraCampo_Txt(
                    QString::fromLatin1(v.tabela), QString::fromLatin1(v.coluna), codigo, QString::fromLatin1(v.coluna))
                        .isEmpty();
        if (!valido) {
            ExibeMsg(QString::fromUtf8(v.texto), QString::fromUtf8(v.titulo), MsgErro);
            // The focus goes to the failing edit and the method stops there, so later entries stay
            // unchecked until this one is put right.
            v.edit->setFocus();
            return false;
        }
    }
    return true;
}

FiltroOS TF_DI_OS_Relat::filtro() const
{
    FiltroOS f;
    // The indexes are copied without translation, so reordering the captions in the constructor
    // would silently change what the filter selects.
    f.filtroData = RG_Filtrar->indice();
    f.status = C_Status->currentIndex();
    f.tipoDocumento = RG_TipoRelat->indice();
    f.local = RG_Local->indice();
    f.valores = rgValores->indice();
    // A date that can't be read becomes an invalid QDate instead of an error; atualiza tests for
    // that before any row is read.
    f.dataInicial = lerData(C_DataIni->text()).value_or(QDate());
    f.dataFinal = lerData(C_DataFim->text()).value_or(QDate());
    f.clientes = FaixaCodigos { codigoNumerico(C_CliIni), codigoNumerico(C_CliFim) };
    // toLongLong reads in base 10 by default, so leading zeros don't change the value:
    // "0000000012" is 12. A text that can't be converted gives 0.
    f.tecnicos = FaixaCodigos { Somente_Numeros_Zeros(C_TecIni->text(), 10).toLongLong(),
        Somente_Numeros_Zeros(C_TecFim->text(), 10).toLongLong() };
    f.andamentos = FaixaCodigos { codigoNumerico(C_AndaOScod), codigoNumerico(C_AndaOScodFinal) };
    // These three ranges may be absent from the filter, while clients, technicians and progress
    // codes are always passed as a range.
    f.filiais = faixaOpcional(C_FilialIni, C_FilialFim);
    f.gruposServico = faixaOpcional(C_GrServicoINI, C_GrServicoFIN);
    f.subGruposProduto = faixaOpcional(C_SubGrProdINI, C_SubGrProdFIN);
    return f;
}

std::optional<DadosLayout> TF_DI_OS_Relat::atualiza(SaidaRelatorio saida)
{
    if (!Valida_Filtros())
        return std::nullopt;
    const FiltroOS f = filtro();
    // An unreadable date at either end stops the output, and the focus goes to the initial date in
    // both cases.
    if (!f.dataInicial.isValid() || !f.dataFinal.isValid()) {
        ExibeMsg(QStringLiteral("Data invalida."), QStringLiteral("ERRO DATA"), MsgErro);
        C_DataIni->setFocus();
        return std::nullopt;
    }
    const auto nenhum = [] {
        ExibeMsg(
            QStringLiteral("Nenhum registro foi encontrado."), QStringLiteral("RELATÓRIO ORDEM DE SERVIÇOS"), MsgErro);
    };
    // Read once and used for the summary, the detailed rows and the footer note, so the note
    // describes the apportionment that the printed values were worked out with.
    const int modo = Modo_Rateio_OS();
    const bool resumido = EstiloRelatorio->indice() == 0;
    // The summary rows are needed only in the summary style, which is the one that can list
    // summary layouts.
    if (resumido) {
        m_resumo = Resumo_OS(f, modo);
        if (m_resumo.vazia()) {
            nenhum();
            return std::nullopt;
        }
    }
    // Read in both styles, because the summary style offers detailed layouts too and the choice is
    // made by name further down.
    m_detalhe = Detalhe_OS(f, modo);
    if (m_detalhe.vazia()) {
        nenhum();
        // The summary preview goes on without the lines; every other output stops.
        if (!resumido || saida != SaidaRelatorio::Visualizar)
            return std::nullopt;
    }
    // The layout's name decides, not the style: a detailed layout picked under the summary style
    // gets the detailed rows. Handing it the other set would leave its item columns without their
    // fields.
    linhasAtuais = Layout_Detalhado_OS(CB_NomeRelatorio->currentText()) ? m_detalhe : m_resumo;

    const bool impressao = saida == SaidaRelatorio::Imprimir;
    const QString tipoData = Tipo_Data_OS(f, ConstrutorOS::Outros);
    const QString situacao = Situacao_OS(f, ConstrutorOS::Outros);
    DadosLayout dados;
    // The print reads "(Período : 01/03/2024 a 31/03/2024). - Situação : " and the status text.
    // Preview and export put the kind of date before the first day.
    dados.rotulos.insert(QStringLiteral("LPeriodo"),
        impressao ? QStringLiteral("(Período : ") + C_DataIni->text() + QStringLiteral(" a ") + C_DataFim->text()
                + QStringLiteral(").") + QStringLiteral(" - Situação : ") + situacao
                  : QStringLiteral("(Período ") + tipoData + C_DataIni->text() + QStringLiteral(" a ")
                + C_DataFim->text() + QStringLiteral("). ") + QStringLiteral(" - Situação : ") + situacao);
    // Preview and export show the names of the ranges, the print the codes typed.
    const auto faixa = [impressao](QLineEdit* ini, QLineEdit* fim, QLineEdit* nomeIni, QLineEdit* nomeFim) {
        return impressao ? faixaTexto(ini->text(), fim->text(), ini->text().trimmed(), fim->text().trimmed())
                         : faixaTexto(ini->text(), fim->text(), nomeIni->text(), nomeFim->text());
    };
    dados.rotulos.insert(QStringLiteral("Cliente"), faixa(C_CliIni, C_CliFim, C_CliNomeIni, C_CliNomeFim));
    dados.rotulos.insert(QStringLiteral("Tecnico"), faixa(C_TecIni, C_TecFim, C_TecNomeIni, C_TecNomeFim));
    dados.rotulos.insert(
        QStringLiteral("Andamento"), faixa(C_AndaOScod, C_AndaOScodFinal, C_AndaOSnome, C_AndaOSnomeFinal));
    static const char* const locais[] = { "Todos Local de O.S.", "O.S. - Interna", "O.S. - Externa" };
    // The index is clamped to the three texts, so a group with nothing chosen (-1) prints the
    // first text instead of reading outside the array.
    dados.rotulos.insert(QStringLiteral("Local"), QString::fromUtf8(locais[qBound(0, f.local, 2)]));
    dados.rotulos.insert(QStringLiteral("ProdutoGenerico"), Movimentacao_Servico_Generico(f));
    dados.rotulos.insert(QStringLiteral("Lucro"), Lucro_Produtos_OS(f));
    dados.rotulos.insert(QStringLiteral("Rodape"), Rodape_Rateio_OS(modo));
    // Index 1 of rgValores is "NFC-e". The special captions appear in the preview alone; print and
    // export keep the general ones whatever the choice.
    const bool nfce = saida == SaidaRelatorio::Visualizar && f.valores == 1;
    dados.rotulos.insert(
        QStringLiteral("RotuloProdutos"), nfce ? QStringLiteral("Produtos NFCe:") : QStringLiteral("Todos Produtos:"));
    dados.rotulos.insert(
        QStringLiteral("RotuloServicos"), nfce ? QStringLiteral("Serviços NFCe:") : QStringLiteral("Todos Serviços:"));
    return dados;
}

// Returns true when the key was used here. A key that matches nothing goes on to TelaRelatorio,
// which keeps the frame's own shortcuts working.
bool TF_DI_OS_Relat::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    // The modifiers must be Ctrl alone, so Ctrl+Shift+O, for one, is not taken here. The letters
    // are those shown in the captions of the two option groups.
    if (evento->modifiers() == Qt::ControlModifier) {
        struct Atalho {
            int tecla;
            GrupoOpcoes* grupo;
            int indice;
        };
        const Atalho atalhos[]
            = { { Qt::Key_D, RG_TipoRelat, 0 }, { Qt::Key_O, RG_TipoRelat, 1 }, { Qt::Key_P, RG_TipoRelat, 2 },
                  { Qt::Key_T, RG_Local, 0 }, { Qt::Key_I, RG_Local, 1 }, { Qt::Key_E, RG_Local, 2 } };
        for (const Atalho& a : atalhos)
            if (a.tecla == tecla) {
                a.grupo->escolhe(a.indice);
                return true;
            }
    }
    // The same holds for the function keys: with Shift, Ctrl or Alt held down they fall through to
    // the frame.
    if (evento->modifiers() == Qt::NoModifier) {
        // F7 chooses the closing date here, and F6 the payment date: no text mode, no e-mail key.
        switch (tecla) {
        case Qt::Key_F3:
        case Qt::Key_F4:
            EstiloRelatorio->escolhe(tecla == Qt::Key_F3 ? 0 : 1);
            return true;
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F7:
            if (RG_Filtrar->isEnabled())
                RG_Filtrar->escolhe(tecla - Qt::Key_F5);
            // Returned even when the date filter is locked, so that the key doesn't reach the
            // frame and set off another action there.
            return true;
        default:
            break;
        }
    }
    return TelaRelatorio::teclasProprias(evento);
}

} // namespace pellurix::relatorios

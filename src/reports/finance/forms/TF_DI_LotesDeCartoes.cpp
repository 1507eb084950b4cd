/*
 * Collects the filters for card batches, turns them into a query and hands the rows found to the
 * base screen for output. The constructor creates the fields first, because the callbacks it
 * installs later use them through their member pointers. On an output request, atualiza() takes a
 * snapshot through filtro(), reads the rows into linhasAtuais and records the emission. A failure
 * at any of these steps returns nullopt, so no layout data comes back.
 */
#include "reports/finance/forms/TF_DI_LotesDeCartoes.h"

#include "platform/Relogio.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

namespace pellurix::relatorios {

using financeiro::novoBotao;
using financeiro::novoEdit;

TF_DI_LotesDeCartoes::TF_DI_LotesDeCartoes(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_LotesDeCartoes"),
        QStringLiteral("Lotes de cartões a receber (F_DI_LotesDeCartoes)"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    teclasDeSaida = false;
    const DefinicaoSeletor administradora = financeiro::seletor("AD_CART", "TF_Cons_Ad_Cart", "TabAd_CartCons");
    C_Ini = novoEdit("C_Ini", this);
    C_Fim = novoEdit("C_Fim", this);
    C_NomeAd = novoEdit("C_NomeAd", this);
    C_NomeAdFinal = novoEdit("C_NomeAdFinal", this);
    adicionaSeletor(0, 0, QStringLiteral("Código inicial do administradora"), C_Ini, C_NomeAd,
        novoBotao("BtnFind", this), administradora);
    adicionaSeletor(1, 0, QStringLiteral("Código final do administradora"), C_Fim, C_NomeAdFinal,
        novoBotao("BtnFindFim", this), administradora);
    // Takes both code fields and both name fields, so it must run after all four have been
    // created.
    preencheFaixa(C_Ini, C_NomeAd, C_Fim, C_NomeAdFinal, administradora);

    // The position in this list is the value: filtro() and the label callback cast indice()
    // straight to TipoDataLote. A text moved or inserted here must be matched in that enum.
    RgTipoDeData = new GrupoOpcoes(QStringLiteral("RgTipoDeData"), QStringLiteral("Tipo de data - Filtrar por:"),
        { QStringLiteral("Data de Depósito"), QStringLiteral("Data da Venda"), QStringLiteral("Data da Baixa") }, this);
    // Cast by position to StatusLote in the same way, so the order of these three texts must
    // follow the enum too.
    RgFiltroStatus = new GrupoOpcoes(QStringLiteral("RgFiltroStatus"), QStringLiteral("Filtro do Status"),
        { QStringLiteral("Mostrar somente lançamentos em Abertos"),
            QStringLiteral("Mostrar somente lançamentos Quitados(Baixados)"), QStringLiteral("Mostrar todos lançamentos") },
        this);
    filtros->addWidget(RgTipoDeData, 2, 0, 1, 4);
    filtros->addWidget(RgFiltroStatus, 2, 4, 1, 4);

    auto* periodo = new QGroupBox(QStringLiteral("Período a receber (por Data de Depósito prevista)"), this);
    auto* grade = new QGridLayout(periodo);
    // This text and the one in LbTipoData are only starting texts. The aoEscolher callbacks below
    // replace them when an option is chosen.
    LbStatus_Lcto = new QLabel(QStringLiteral("Irá mostrar lançamentos em aberto,"), periodo);
    LbStatus_Lcto->setObjectName(QStringLiteral("LbStatus_Lcto"));
    LbTipoData = new QLabel(QStringLiteral("com data de depósito entre o período de:"), periodo);
    LbTipoData->setObjectName(QStringLiteral("LbTipoData"));
    C_DataIni = financeiro::novaData("C_DataIni", periodo, QStringLiteral("99/99/9999;_"));
    C_DataFim = financeiro::novaData("C_DataFim", periodo, QStringLiteral("99/99/9999;_"));
    LbPeriodoAte = new QLabel(QStringLiteral("até"), periodo);
    CboxVerTodoPeriodo = new QCheckBox(QStringLiteral("Quero ver lançamentos de TODO período"), periodo);
    CboxVerTodoPeriodo->setObjectName(QStringLiteral("CboxVerTodoPeriodo"));
    grade->addWidget(LbStatus_Lcto, 0, 0, 1, 3);
    grade->addWidget(LbTipoData, 1, 0, 1, 3);
    grade->addWidget(C_DataIni, 2, 0);
    grade->addWidget(LbPeriodoAte, 2, 1);
    grade->addWidget(C_DataFim, 2, 2);
    grade->addWidget(CboxVerTodoPeriodo, 3, 0, 1, 3);
    filtros->addWidget(periodo, 3, 0, 1, 8);
    // A disabled date passes without a check, because the whole-period box empties both fields and
    // an empty text should not hold the user there. The lambda copies the pointer, since the loop
    // variable is gone by the time Enter is pressed.
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return !data->isEnabled() || Valida_Data(data->text(), false); });

    RgFiltroStatus->aoEscolher = [this] {
        LbStatus_Lcto->setText(Texto_Status_Lote(static_cast<StatusLote>(RgFiltroStatus->indice())));
    };
    RgTipoDeData->aoEscolher = [this] {
        LbTipoData->setText(Texto_Tipo_Data_Lote(static_cast<TipoDataLote>(RgTipoDeData->indice())));
    };
    // Ticking the box disables and empties both dates. Unticking only enables them again: they
    // stay empty until the user types new ones.
    connect(CboxVerTodoPeriodo, &QCheckBox::toggled, this, [this](bool todo) {
        for (QWidget* w : std::initializer_list<QWidget*> { C_DataIni, C_DataFim, LbPeriodoAte })
            w->setEnabled(!todo);
        if (todo) {
            C_DataIni->clear();
            C_DataFim->clear();
        }
    });
    // The date comes from the platform clock, which tests can fix, and has a two-digit year: 10
    // March 2026 becomes 10/03/26. Both ends start on the same day.
    const QString hoje = plataforma::agora().date().toString(QStringLiteral("dd/MM/yy"));
    C_DataIni->setText(hoje);
    C_DataFim->setText(hoje);

    listaLayouts(QStringLiteral("Lotes_de_cartoes_a_receber"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
}

FiltroLotes TF_DI_LotesDeCartoes::filtro() const
{
    FiltroLotes f;
    f.administradoraInicial = C_Ini->text();
    f.administradoraFinal = C_Fim->text();
    f.tipoData = static_cast<TipoDataLote>(RgTipoDeData->indice());
    f.status = static_cast<StatusLote>(RgFiltroStatus->indice());
    f.dataInicial = C_DataIni->text();
    f.dataFinal = C_DataFim->text();
    f.todoPeriodo = CboxVerTodoPeriodo->isChecked();
    return f;
}

// The kind of output is ignored, so each one gets its rows in the same way.
std::optional<DadosLayout> TF_DI_LotesDeCartoes::atualiza(SaidaRelatorio)
{
    // No query means the filters were not accepted; the focus goes to the first date so that the
    // user can correct the period.
    const auto consulta = Consulta_Lotes(filtro());
    if (!consulta) {
        C_DataIni->setFocus();
        return std::nullopt;
    }
    // Replaces the rows of the previous run before the test for emptiness, so a search that finds
    // nothing leaves no old rows behind.
    linhasAtuais = Le_Linhas(*consulta);
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum lançamento foi encontrado."), QStringLiteral("LOTES DE CARTÕES A RECEBER"),
            MsgErro);
        return std::nullopt;
    }
    // Comes after the empty test, so a search without rows is not audited. If the audit fails,
    // nothing is output.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE LOTE DE CARTÕES")))
        return std::nullopt;
    // An empty value still means success: this report passes no label texts of its own, unlike
    // nullopt, which stops it.
    return DadosLayout {};
}

// True tells the caller that the key was used here. The modifiers must match exactly, so Shift+F5
// does not preview but goes on to the base class.
bool TF_DI_LotesDeCartoes::teclasProprias(QKeyEvent* evento)
{
    if (evento->modifiers() == Qt::NoModifier && evento->key() == Qt::Key_F5) {
        Visualizar();
        return true;
    }
    if (evento->modifiers() == Qt::NoModifier && evento->key() == Qt::Key_F6) {
        Imprimir();
        return true;
    }
    // F7 does nothing here.
    if (evento->modifiers() == Qt::NoModifier && evento->key() == Qt::Key_F7)
        return false;
    return TelaRelatorio::teclasProprias(evento);
}

} // namespace pellurix::relatorios

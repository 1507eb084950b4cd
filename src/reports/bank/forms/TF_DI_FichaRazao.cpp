/*
 * Runs the ledger dialog for pre-dated or returned cheques, with the type given at construction
 * deciding captions, date format, layouts and extra buttons. Screen output, e-mail and text mode
 * all start with leFicha, which rebuilds m_ficha and linhasAtuais from the dates in the edits.
 * atualiza then hands the labels to the base class, Envia runs the chosen layout itself, and
 * modoTexto composes its text straight from m_ficha. E-mail and text mode are offered for the
 * pre-dated ledger only.
 */
#include "reports/bank/forms/TF_DI_FichaRazao.h"

#include "email/forms/AberturaEmail.h"
#include "platform/Relogio.h"
#include "reports/bank/FichaRazaoTexto.h"
#include "reports/frame/forms/CamposPeriodo.h"
#include "reports/frame/forms/ModeloListagem.h"
#include "shared/core/Sessao.h"
#include "shared/datas/Datas.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

// The one test that tells the two ledgers apart; any type other than PreDatados is handled as the
// returned one.
bool preDatados(TipoFichaRazao tipo)
{
    return tipo == TipoFichaRazao::PreDatados;
}

} // namespace

// The base class is built before m_tipo is set, so the constructor tests its parameter and not the
// member.
TF_DI_FichaRazao::TF_DI_FichaRazao(TipoFichaRazao tipo, QWidget* pai)
    : TelaRelatorio(preDatados(tipo) ? QStringLiteral("F_DI_FichaRazCheqPre") : QStringLiteral("F_DI_FichaRazCheqDev"),
        preDatados(tipo) ? QStringLiteral("Ficha razão de cheques pré-datados (F_DI_FichaRazCheqPre)")
                         : QStringLiteral("Ficha razão de cheques devolvidos (F_DI_FichaRazCheqDev)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , m_tipo(tipo)
{
    const CamposPeriodo periodo = Cria_Campos_Periodo(this,
        preDatados(tipo) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"),
        [this](QWidget* w, std::function<bool()> v) { validarAoEnter(w, v); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, 0, 0, 1, 4);
    // C_SeparadorLinhas and BtnEnviar are created in this branch only and stay null for the
    // returned ledger. Code that uses them has to test the type first.
    if (preDatados(tipo)) {
        C_SeparadorLinhas = new QCheckBox(QStringLiteral("&Separador de linhas"), this);
        C_SeparadorLinhas->setObjectName(QStringLiteral("C_SeparadorLinhas"));
        C_SeparadorLinhas->setChecked(true);
        filtros->addWidget(C_SeparadorLinhas, 1, 0, 1, 2);
        listaLayouts(QStringLiteral("Ficha_Razao_de_cheques_PreDatados"));
        adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exp. Excel"),
            QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
        BtnEnviar = new QPushButton(QStringLiteral("Envia F9"), this);
        BtnEnviar->setObjectName(QStringLiteral("BtnEnviar"));
        filtros->addWidget(BtnEnviar, 1, 2);
        connect(BtnEnviar, &QPushButton::clicked, this, &TF_DI_FichaRazao::Envia);
        auto* texto = new QPushButton(QStringLiteral("Imprimir Txt"), this);
        texto->setObjectName(QStringLiteral("BT_ImpModoTexto"));
        filtros->addWidget(texto, 1, 3);
        connect(texto, &QPushButton::clicked, this, [this] { modoTexto(); });
    } else {
        listaLayouts(QStringLiteral("Ficha_Razao_de_Cheques_Devolvidos"));
        adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
            QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
    }
    // The sender is read at each call of Envia, so a replacement assigned after construction takes
    // effect from the next one.
    enviaRelatorio = [](const RelatorioBandas& r, const QString& titulo) { Envia_Email_Relatorio(r, titulo); };
}

QString TF_DI_FichaRazao::nomeExportacao() const
{
    return preDatados(m_tipo) ? QStringLiteral("RelatorioRazaoChequesPreDatados")
                              : QStringLiteral("RelatorioRazaoChequesDevolvidos");
}

// Reads the ledger again for each output. A ledger without entries is not refused here: the labels
// with its balances are returned all the same. When a date is invalid, m_ficha and linhasAtuais
// keep what the previous call left.
std::optional<DadosLayout> TF_DI_FichaRazao::leFicha()
{
    // A date that does not convert stops quietly: the edit has said what is wrong with it.
    const QDate inicial = Valor_Data_SQL(C_DataIni->text()).toDate();
    const QDate final = Valor_Data_SQL(C_DataFim->text()).toDate();
    if (!inicial.isValid() || !final.isValid())
        return std::nullopt;
    // The rows are derived from the ledger just stored, so the order matters: both must describe
    // the same period.
    m_ficha = Monta_Ficha_Razao(m_tipo, { inicial, final });
    linhasAtuais = Linhas_Ficha_Razao(m_ficha);
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("C_Periodo"),
        QStringLiteral("Período de ") + C_DataIni->text() + QStringLiteral(" à ") + C_DataFim->text());
    dados.rotulos.insert(QStringLiteral("C_SaldoAnterior"),
        QStringLiteral("Saldo Anterior : ") + Formata_Dinheiro(m_ficha.saldoAnterior));
    // This date is formatted from the converted value and shows a four-digit year even where the
    // edit uses two; the period label above repeats the edits as typed.
    dados.rotulos.insert(QStringLiteral("C_SaldoAte"),
        QStringLiteral("Saldo até ") + final.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" : ")
            + Formata_Dinheiro(m_ficha.saldoAte()));
    return dados;
}

std::optional<DadosLayout> TF_DI_FichaRazao::atualiza(SaidaRelatorio)
{
    return leFicha();
}

void TF_DI_FichaRazao::Envia()
{
    // An unregistered layout name ends the call before the ledger is read.
    const RotinaLayout* rotina = Layout_Registrado(CB_NomeRelatorio->currentText());
    if (!rotina)
        return;
    auto dados = leFicha();
    if (!dados)
        return;
    // leFicha fills the labels only, so the rows are attached here before the layout runs. It is a
    // pointer to the member, not a copy: linhasAtuais must not change while the layout uses it.
    dados->linhas = &linhasAtuais;
    enviaRelatorio((*rotina)(*dados), QStringLiteral("Ficha razão de cheques pré-datados"));
}

void TF_DI_FichaRazao::modoTexto()
{
    // The type is tested first, so the returned ledger is not even read and its null
    // C_SeparadorLinhas is never reached. The labels from leFicha are dropped; what counts is the
    // m_ficha it refreshed.
    if (!preDatados(m_tipo) || !leFicha())
        return;
    CabecalhoFichaTexto c;
    c.dataInicial = C_DataIni->text();
    c.dataFinal = C_DataFim->text();
    c.final = Valor_Data_SQL(C_DataFim->text()).toDate();
    // The branch code is padded to three digits after the name: code 7 gives the name followed by
    // "-007", and a code of four digits is kept whole.
    c.filial = Nome_Filial(sessao().iCodigoFilial) + QLatin1Char('-')
        + QStringLiteral("%1").arg(sessao().iCodigoFilial, 3, 10, QLatin1Char('0'));
    c.separadorLinhas = C_SeparadorLinhas->isChecked();
    RelatorioTexto texto = Compoe_Ficha_Razao_Texto(m_ficha, c);
    saidaRelatorioTexto().visualizar(texto);
}

// F9 counts only without modifiers and only for the pre-dated ledger. Returning true marks the key
// as handled; everything else is left to the base class.
bool TF_DI_FichaRazao::teclasProprias(QKeyEvent* evento)
{
    if (preDatados(m_tipo) && evento->modifiers() == Qt::NoModifier && evento->key() == Qt::Key_F9) {
        Envia();
        return true;
    }
    return TelaRelatorio::teclasProprias(evento);
}

} // namespace pellurix::relatorios

/*
 * Shows the wizard as a stack of three pages whose state lives in the shared wizard record. A
 * click on an answer or navigation button runs a function on that record and then the refresh
 * callback. No handler here changes the visible page itself: mostrar does it, by copying the step,
 * answers and summary texts from the record to the widgets, so the refresh has to reach it. The
 * pages must be added in the order of the steps, because the step number is turned into a page
 * index.
 */
#include "nfe/legacy/forms/AssistenteLegadoPaginas.h"

#include "shared/texto/Utf8.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfe;

AssistenteLegadoPaginas::AssistenteLegadoPaginas(QWidget* pai, NotaEntrada& nota, AssistenteLegado& assistente,
    std::function<void()> atualizar, std::function<void()> fechar, std::function<void()> minimizar)
    : QStackedWidget(pai)
    , m_nota(nota)
    , m_assistente(assistente)
    , m_atualizar(std::move(atualizar))
    , m_fechar(std::move(fechar))
    , m_minimizar(std::move(minimizar))
{
    setObjectName(QStringLiteral("PaginasAssistente"));
    // The answer buttons are created before their page exists, with the stack as a temporary
    // parent; pagina moves them to the page.
    m_consumo = botao("btnConsumo", QStringLiteral("Consumo"),
        [this] { Escolhe_Motivo_Assistente_Legado(m_nota, m_assistente, false); }, true);
    m_revenda = botao("btnRevenda", QStringLiteral("Revenda"),
        [this] { Escolhe_Motivo_Assistente_Legado(m_nota, m_assistente, true); }, true);
    addWidget(pagina(t("Qual o motivo da operação?"), t("Motivo da Operação"), { m_consumo, m_revenda }, false,
        [this] { Proximo_Assistente_Legado(m_nota, m_assistente); }, QStringLiteral("Próximo - F12")));
    m_nao = botao("btnNaoContr", t("Não"),
        [this] { Escolhe_Contribuinte_Assistente_Legado(m_nota, m_assistente, false); }, true);
    m_sim = botao("btnContribuinte", QStringLiteral("Sim"),
        [this] { Escolhe_Contribuinte_Assistente_Legado(m_nota, m_assistente, true); }, true);
    addWidget(pagina(t("Informe o destinatário da sua Nota Fiscal"), t("Destinatário é contribuinte do ICMS?"),
        { m_nao, m_sim }, true, [this] { Proximo_Assistente_Legado(m_nota, m_assistente); },
        QStringLiteral("Próximo - F12")));
    auto* resumo = pagina(t("Resumo das informações"), QString(), {}, true,
        [this] { Conclui_Assistente_Legado(m_nota, m_assistente); }, QStringLiteral("Concluir - F12"));
    m_motivo = new QLabel(resumo);
    m_motivo->setObjectName(QStringLiteral("lblMotivo"));
    m_contribuinte = new QLabel(resumo);
    m_contribuinte->setObjectName(QStringLiteral("lblTipoContribuinte"));
    // The cast relies on pagina giving each page a QVBoxLayout. In that layout the title is item 0
    // and the question item 1, so inserting at 2 to 5 puts the summary lines under them and pushes
    // the empty answer row, the stretch and the footer down to 6, 7 and 8.
    auto* linhas = static_cast<QVBoxLayout*>(resumo->layout());
    linhas->insertWidget(2, new QLabel(QStringLiteral("1- Motivo da Nota Fiscal:"), resumo));
    linhas->insertWidget(3, m_motivo);
    linhas->insertWidget(4, new QLabel(QStringLiteral("2- Tipo de Contribuinte:"), resumo));
    linhas->insertWidget(5, m_contribuinte);
    addWidget(resumo);
}

QPushButton* AssistenteLegadoPaginas::botao(const char* nome, const QString& texto, std::function<void()> fazer, bool alternar)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setCheckable(alternar);
    // The action comes first so that the refresh sees the record already changed. A checkable
    // button also toggles itself when clicked, and mostrar later sets it to what the record says.
    connect(b, &QPushButton::clicked, this, [this, fazer = std::move(fazer)] {
        fazer();
        m_atualizar();
    });
    return b;
}

QWidget* AssistenteLegadoPaginas::pagina(const QString& titulo, const QString& pergunta,
    const QList<QPushButton*>& respostas, bool navegacao, const std::function<void()>& proximo,
    const QString& textoProximo)
{
    auto* p = new QWidget(this);
    auto* layout = new QVBoxLayout(p);
    auto* cabecalho = new QLabel(titulo, p);
    cabecalho->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold"));
    layout->addWidget(cabecalho);
    layout->addWidget(new QLabel(pergunta, p));
    auto* escolhas = new QHBoxLayout;
    for (QPushButton* r : respostas) {
        r->setParent(p);
        escolhas->addWidget(r);
    }
    layout->addLayout(escolhas);
    layout->addStretch();
    auto* rodape = new QHBoxLayout;
    // Counts the pages already added, so each page has to be added before the next one is built.
    // The three pages get 0, 1 and 2, and their footer buttons end in 2, 3 and 4, as in
    // btnProximo2 for the first.
    const int indice = count();
    const auto nomeado = [indice](const char* nome) { return QString::fromLatin1(nome) + QString::number(indice + 2); };
    if (navegacao) {
        // Created without a name because botao does not know the page's number; the numbered name
        // is set right after.
        auto* inicio = botao("", QStringLiteral("Início - Home"), [this] { Inicio_Assistente_Legado(m_assistente); });
        inicio->setObjectName(nomeado("btnInicio"));
        auto* voltar = botao("", QStringLiteral("Voltar - Esc"), [this] { Voltar_Assistente_Legado(m_assistente); });
        voltar->setObjectName(nomeado("btnVoltar"));
        inicio->setParent(p);
        voltar->setParent(p);
        rodape->addWidget(inicio);
        rodape->addWidget(voltar);
    }
    rodape->addStretch();
    for (const auto& [nome, texto, fazer] : { std::tuple { "btnMinimizar", QStringLiteral("&Minimizar"), m_minimizar },
             std::tuple { "btnFechar", QStringLiteral("Fechar - F9"), m_fechar } }) {
        auto* b = new QPushButton(texto, p);
        b->setObjectName(nomeado(nome));
        // Connected straight to the form's callback, so unlike the buttons made by botao these do
        // not run the refresh afterwards.
        connect(b, &QPushButton::clicked, this, fazer);
        rodape->addWidget(b);
    }
    auto* seguir = botao("", textoProximo, proximo);
    seguir->setObjectName(nomeado("btnProximo"));
    seguir->setParent(p);
    rodape->addWidget(seguir);
    layout->addLayout(rodape);
    return p;
}

void AssistenteLegadoPaginas::mostrar()
{
    // The first step maps to page 0, the next to page 1. An index with no page leaves the visible
    // page as it is.
    setCurrentIndex(m_assistente.passo - PassoLegadoMotivo);
    // setChecked does not emit clicked, so showing the answers does not run their actions again.
    m_consumo->setChecked(!m_assistente.revenda);
    m_revenda->setChecked(m_assistente.revenda);
    // Each button is compared with its own value, so an answer that is neither of the two leaves
    // both unpressed.
    m_nao->setChecked(m_assistente.contribuinte == AssistenteLegado::Contribuinte::Nao);
    m_sim->setChecked(m_assistente.contribuinte == AssistenteLegado::Contribuinte::Sim);
    m_motivo->setText(m_assistente.lblMotivo);
    m_contribuinte->setText(m_assistente.lblTipoContribuinte);
}

} // namespace pellurix

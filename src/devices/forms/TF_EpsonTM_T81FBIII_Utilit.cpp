/*
 * Builds a window whose menu comes from the item list, hands the clicked item to UtilitarioEpson
 * and copies the resulting panel into five read-only fields. The window owns both the library
 * object and the utility that works on it.
 */
#include "devices/forms/TF_EpsonTM_T81FBIII_Utilit.h"

#include "devices/BibliotecaFabricante.h"
#include "devices/ImpressoraFiscal.h"
#include "devices/epson/UtilitarioEpson.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace pellurix {

// Members are initialised in the order the header declares them, so m_biblioteca exists when
// m_utilitario takes its reference, and it is destroyed after it. Swapping the declarations would
// dereference an empty pointer here.
TF_EpsonTM_T81FBIII_Utilit::TF_EpsonTM_T81FBIII_Utilit(QWidget* pai)
    : FormularioBase(QStringLiteral("TF_EpsonTM_T81FBIII_Utilit"), QStringLiteral("CADASTRO"), pai)
    , m_biblioteca(std::make_unique<BibliotecaFabricante>(EcfEpson, QStringLiteral("InterfaceEpson.dll")))
    , m_utilitario(std::make_unique<UtilitarioEpson>(*m_biblioteca))
{
    setWindowTitle(QStringLiteral("Exemplo de utilização DLL HL Epson"));
    MenuFuncoes = new QMenuBar(this);
    QMenu* funcoes = MenuFuncoes->addMenu(QStringLiteral("Menu Funções"));
    QMap<QString, QMenu*> submenus;
    for (const ItemUtilitarioEpson& item : Itens_Utilitario_Epson()) {
        // A new key gives a null pointer held by reference, so the menu created below is stored in
        // the map and later items with the same sub-menu name join it.
        QMenu*& submenu = submenus[item.submenu];
        if (!submenu)
            submenu = funcoes->addMenu(item.submenu);
        QAction* acao = submenu->addAction(item.nome);
        acao->setEnabled(!item.chamadas.isEmpty());
        // The capture refers to the list's own element, not to a copy, so the list must stay alive
        // and unchanged as long as the window.
        connect(acao, &QAction::triggered, this, [this, &item] { executar(item); });
    }

    auto* titulo = new QLabel(QStringLiteral("Clique no [Menu Funções] acima para iniciar."), this);
    auto* painel = new QFormLayout;
    const auto campo = [&](QLineEdit*& edit, const char* nome, const QString& rotulo) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(nome));
        edit->setReadOnly(true);
        painel->addRow(rotulo, edit);
    };
    campo(T1, "T1", QStringLiteral("Comando:"));
    campo(T2, "T2", QStringLiteral("Estado da impressora:"));
    campo(T3, "T3", QStringLiteral("Estado fiscal:"));
    campo(T4, "T4", QStringLiteral("Estado da execução:"));
    campo(T5, "T5", QStringLiteral("Retorno da Função:"));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MenuFuncoes);
    layout->addWidget(titulo);
    layout->addLayout(painel);
    resize(760, 320);
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// declares them.
TF_EpsonTM_T81FBIII_Utilit::~TF_EpsonTM_T81FBIII_Utilit() = default;

void TF_EpsonTM_T81FBIII_Utilit::executar(const ItemUtilitarioEpson& item)
{
    QString mensagem;
    if (!m_utilitario->executar(item, &mensagem))
        return;
    if (item.atualizaPainel)
        mostrarPainel();
    if (!mensagem.isEmpty())
        ShowMessage(mensagem);
}

void TF_EpsonTM_T81FBIII_Utilit::mostrarPainel()
{
    const PainelEpson& p = m_utilitario->painel();
    T1->setText(p.comando);
    T2->setText(p.estadoImpressora);
    T3->setText(p.estadoFiscal);
    T4->setText(p.execucao);
    T5->setText(p.retorno);
}

void registrarUtilitarioEpson(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_EpsonTM_T81FBIII_Utilit"), [] {
        // Static, so that each opening passes the same pointer, which turns null by itself when
        // the window is deleted.
        static QPointer<TF_EpsonTM_T81FBIII_Utilit> aberto;
        Abre_Formulario(aberto, 1, true);
    });
}

} // namespace pellurix

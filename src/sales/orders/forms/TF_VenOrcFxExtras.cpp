/*
 * Shows a menu of extra functions and hands the chosen one back as a word in C_Retorno; nothing is
 * carried out here. Each function button stores its word and accepts the dialog, so the caller
 * reads C_Retorno after an accepted result. Ctrl shortcuts take the same path: the key gives a
 * button's object name, the button is found by it and clicked. The names in the shortcut table
 * must therefore match those passed to adiciona().
 */
#include "sales/orders/forms/TF_VenOrcFxExtras.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// The keys of the panel (Ctrl with the key) and the buttons they press.
const QHash<int, QString>& atalhos()
{
    // Built once, on the first call, and shared afterwards. Renaming a button without changing its
    // entry here silently disables its shortcut.
    static const QHash<int, QString> tabela {
        { Qt::Key_R, QStringLiteral("BtnContasReceber") },
        { Qt::Key_H, QStringLiteral("BtnCheqPre") },
        { Qt::Key_5, QStringLiteral("BtnImportarOrcPed") },
        { Qt::Key_2, QStringLiteral("BtnLucroDoc") },
        { Qt::Key_3, QStringLiteral("BtnClienteDoc") },
        { Qt::Key_4, QStringLiteral("BtnComplGradeProduto") },
        { Qt::Key_F10, QStringLiteral("BtnInfoValorTotal") },
        { Qt::Key_F11, QStringLiteral("BtnOperacoesTEF") },
        { Qt::Key_F12, QStringLiteral("BtnAbrirGaveta") },
        { Qt::Key_F5, QStringLiteral("BtnMinimizarForm") },
        { Qt::Key_F7, QStringLiteral("BtnCalculadora") },
        { Qt::Key_N, QStringLiteral("BtnGerenciador_NFc") },
    };
    return tabela;
}
} // namespace

TF_VenOrcFxExtras::TF_VenOrcFxExtras(QWidget* pai)
    : FormularioBase(QStringLiteral("F_VenOrcFxExtras"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Funções Extras"));
    // The frameless window has no title bar, so the bold label below shows the title and the Esc
    // button offers a visible way out.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* v = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Funções Extras"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);
    v->addWidget(titulo);
    // adiciona() places its buttons in this grid, so it has to exist before the first call.
    m_grade = new QGridLayout;
    v->addLayout(m_grade);
    int linha = 0;
    // Returns the current row and then moves on: the first button gets row 0, the second row 1.
    // After the last one, linha holds the number of rows used.
    const auto proxima = [&linha] { return linha++; };
    adiciona(QStringLiteral("BtnLucroDoc"), QStringLiteral("-> Lucro Ped./Orç. (Ctrl+2)"),
        QStringLiteral("Lucro_Documento"), proxima(), 0);
    adiciona(QStringLiteral("BtnInfoValorTotal"), QStringLiteral("-> Informar Vr. total ítem (Ctrl+F10)"),
        QStringLiteral("Informar_Valor_Total_Item"), proxima(), 0);
    adiciona(QStringLiteral("BtnClienteDoc"), QStringLiteral("-> Cliente (Ctrl+3)"), QStringLiteral("Cliente_Doc"),
        proxima(), 0);
    adiciona(QStringLiteral("BtnMinimizarForm"), QStringLiteral("-> Minimizar venda (Ctrl+F5)"),
        QStringLiteral("Minimizar_Doc"), proxima(), 0);
    adiciona(QStringLiteral("BtnCalculadora"), QStringLiteral("-> Calculadora (Ctrl+F7)"),
        QStringLiteral("CALCULADORA"), proxima(), 0);
    adiciona(QStringLiteral("BtnCheqPre"), QStringLiteral("-> Cheq. pré-datado (Ctrl+H)"),
        QStringLiteral("Cheque_pre_datado"), proxima(), 0);
    adiciona(QStringLiteral("BtnContasReceber"), QStringLiteral("-> Contas a Receber (Ctrl+R)"),
        QStringLiteral("Contas_Receber"), proxima(), 0);
    adiciona(QStringLiteral("BtnComplGradeProduto"), QStringLiteral("-> Compl. / Grade prod. (Ctrl+4)"),
        QStringLiteral("Comp_Grade_Produto"), proxima(), 0);
    adiciona(QStringLiteral("BtnImportarOrcPed"), QStringLiteral("-> Importar Orçamen./Ped. (Ctrl+5)"),
        QStringLiteral("IMPORTAR_PED_ORC"), proxima(), 0);
    adiciona(QStringLiteral("BtnGerenciador_NFc"), QStringLiteral("-> Gerenciador NFC-e (Ctrl+N)"),
        QStringLiteral("GERENCIADOR_NFE"), proxima(), 0);
    adiciona(QStringLiteral("BtnOperacoesTEF"), QStringLiteral("-> Operações TEF (Ctrl+F11)"),
        QStringLiteral("TEF_Operacoes"), proxima(), 0);
    adiciona(QStringLiteral("BtnAbrirGaveta"), QStringLiteral("-> Abrir gaveta (Ctrl+F12)"),
        QStringLiteral("Abrir_gaveta"), proxima(), 0);
    adiciona(QStringLiteral("Panel1"), QStringLiteral("-> Gerenciamen de mesas (Ctrl+M)"), QStringLiteral("Mesas"),
        proxima(), 0);

    auto* ecf = new QGroupBox(QStringLiteral(" Funções do ECF "), this);
    auto* ge = new QVBoxLayout(ecf);
    // The group sits in column 1 and spans all the rows filled on the left: 13 buttons leave linha
    // at 13. It has to be added after them for the span to be right.
    m_grade->addWidget(ecf, 0, 1, linha, 1);
    // Pairs of caption and returned word. Captions have accents and are read as UTF-8; the words
    // are plain ASCII.
    const QList<std::pair<const char*, const char*>> fiscais = {
        { "Leitura X", "Leitura_X" },
        { "Redução Z", "Reducao_Z" },
        { "Suprimento", "Suprimento" },
        { "Sangria", "Sangria" },
        { "Cancelar último cupom fiscal", "Cancela_ultimo_cupom_fiscal" },
        { "Vale Troco", "Vale_Troco" },
        { "Trocar bobina", "Trocar_bobina" },
        { "Leitura de memória fiscal", "Leitura_Memoria_Fiscal" },
        { "Ativar/Desativar horário de verão", "Horario_verao" },
        { "Truncamento / Arredondamento", "Truncamento_Arredondamento" },
    };
    for (const auto& [legenda, palavra] : fiscais) {
        auto* b = new QPushButton(QString::fromUtf8(legenda), ecf);
        // The word is copied into its own QString because the lambda keeps it for later clicks,
        // long after this turn of the loop has ended.
        const QString retorno = QString::fromLatin1(palavra);
        connect(b, &QPushButton::clicked, this, [this, retorno] {
            // The word is stored before accept(), so it is already there when the dialog finishes.
            C_Retorno = retorno;
            accept();
        });
        ge->addWidget(b);
    }
    BtnVoltar = new QPushButton(QStringLiteral("Esc - &Cancelar / Fechar"), this);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(BtnVoltar);
}

// Creates one function button: nome is the object name the shortcuts search for, legenda the
// visible text and palavra the word returned. The window owns the button, and the pointer returned
// is only for further adjustment.
QPushButton* TF_VenOrcFxExtras::adiciona(
    const QString& nome, const QString& legenda, const QString& palavra, int linha, int coluna)
{
    auto* b = new QPushButton(legenda, this);
    b->setObjectName(nome);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px"));
    connect(b, &QPushButton::clicked, this, [this, palavra] {
        C_Retorno = palavra;
        accept();
    });
    m_grade->addWidget(b, linha, coluna);
    return b;
}

bool TF_VenOrcFxExtras::teclasProprias(QKeyEvent* evento)
{
    // Esc is tested before the Ctrl check, so it closes the menu with or without a modifier. It
    // leaves C_Retorno unchanged and rejects the dialog.
    if (evento->key() == Qt::Key_Escape) {
        BtnVoltar->click();
        return true;
    }
    if (!evento->modifiers().testFlag(Qt::ControlModifier))
        return false;
    // value() gives an empty string for a key that is not in the table, and the key is then
    // reported as not handled.
    const QString nome = atalhos().value(evento->key());
    if (nome.isEmpty())
        return false;
    // Ctrl+R, for example, finds "BtnContasReceber" and clicks it, which sets C_Retorno to
    // "Contas_Receber" and accepts. A key in the table counts as handled even if no button has
    // that name.
    if (auto* b = findChild<QPushButton*>(nome))
        b->click();
    return true;
}

} // namespace pellurix

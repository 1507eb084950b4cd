/*
 * Puts a small button bar and a hidden renaming panel on a page and passes their clicks to the
 * shared item functions, which work on the note. Each single-item action asks a callback for the
 * current row when it starts. Renaming then remembers that row until its panel closes, because
 * typing and confirming come later. Changes reach the page through the refresh callback, and the
 * bar still has to be placed in a layout by the caller.
 */
#include "nfe/legacy/forms/AcoesItensLegadas.h"

#include "nfe/entry/ItensNF.h"
#include "nfe/entry/NomeProdutoNF.h"
#include "nfe/entry/UtilitariosItens.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "shared/texto/Utf8.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfe;

AcoesItensLegadas::AcoesItensLegadas(
    QWidget* pagina, NotaEntrada& nota, std::function<int()> linhaAtual, std::function<void()> atualizar)
    : QObject(pagina)
    , m_pagina(pagina)
    , m_nota(nota)
    , m_linhaAtual(std::move(linhaAtual))
    , m_atualizar(std::move(atualizar))
{
    m_barra = new QWidget(pagina);
    auto* linha = new QHBoxLayout(m_barra);
    linha->setContentsMargins(0, 0, 0, 0);
    const auto botao = [this, linha](const char* nome, const QString& texto, void (AcoesItensLegadas::*acao)()) {
        auto* b = new QPushButton(texto, m_barra);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, acao);
        linha->addWidget(b);
    };
    botao("BtnCodigoBarras", t("Cód. &Barras"), &AcoesItensLegadas::lerCodigosBarras);
    botao("Btn_AlterarNomeProduto", t("Alterar nome do produto"), &AcoesItensLegadas::abrirRenomear);
    linha->addStretch();

    m_renomear = new QFrame(pagina);
    m_renomear->setObjectName(QStringLiteral("pnAltNomeProd"));
    m_renomear->setFrameShape(QFrame::StyledPanel);
    m_renomear->setAutoFillBackground(true);
    auto* painel = new QVBoxLayout(m_renomear);
    painel->addWidget(new QLabel(t("Nome atual:"), m_renomear));
    m_nomeAntigo = new QLineEdit(m_renomear);
    m_nomeAntigo->setObjectName(QStringLiteral("edNomeAntigo"));
    m_nomeAntigo->setReadOnly(true);
    painel->addWidget(m_nomeAntigo);
    painel->addWidget(new QLabel(t("Novo nome:"), m_renomear));
    m_nomeNovo = new QLineEdit(m_renomear);
    m_nomeNovo->setObjectName(QStringLiteral("edNomeNovo"));
    m_nomeNovo->setMaxLength(120);
    painel->addWidget(m_nomeNovo);
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("Alterar"), m_renomear);
    confirmar->setObjectName(QStringLiteral("btnAlterarNomeProd"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), m_renomear);
    cancelar->setObjectName(QStringLiteral("btnCancelarAltNomeProd"));
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    painel->addLayout(botoes);
    m_renomear->hide();
    // The handler rewrites the text it is reacting to, which does not loop because textEdited
    // fires for the user's edits and not for setText. setText also sends the cursor to the end, so
    // its position is saved first: an "a" typed inside "CXFE" gives "CXaFE" with the cursor at 3,
    // and it stays at 3 instead of jumping to 5.
    connect(m_nomeNovo, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = m_nomeNovo->cursorPosition();
        m_nomeNovo->setText(texto.toUpper());
        m_nomeNovo->setCursorPosition(cursor);
        Nome_Produto_Digitado(m_nota, m_linhaRenomeada, m_nomeNovo->text(), m_avisarNomeLongo);
    });
    connect(confirmar, &QPushButton::clicked, this, [this] {
        // A refused name leaves the panel open with the typed text, so the user can correct it.
        if (Confirma_Nome_Produto(m_nota, m_linhaRenomeada, m_nomeNovo->text()))
            fecharRenomear();
    });
    connect(cancelar, &QPushButton::clicked, this, &AcoesItensLegadas::fecharRenomear);
}

void AcoesItensLegadas::lerCodigosBarras()
{
    const QPoint canto = m_pagina->window()->geometry().topLeft();
    const int altura = m_pagina->window()->height();
    // The position is captured once, before the reading starts: 3 pixels right of the window's
    // left edge and 139 above its bottom. A window at (100, 50) with height 700 gives (103, 611).
    Leitura_Codigo_Barras(m_nota,
        [canto, altura] { return Le_Codigo_Barras(QStringLiteral("Consultar"), true, canto.x() + 3, canto.y() + altura - 139); });
    m_atualizar();
}

void AcoesItensLegadas::complementarNome()
{
    const int linha = m_linhaAtual();
    if (linha < 0 || linha >= m_nota.itens.size())
        return;
    if (Edita_Complemento_Produto(m_nota.itens[linha]))
        m_atualizar();
}

void AcoesItensLegadas::abrirRenomear()
{
    const int linha = m_linhaAtual();
    // The row is used as an index below without another check, so a row accepted here must exist
    // in the note.
    if (!Pode_Alterar_Nome_Produto(m_nota, linha))
        return;
    m_linhaRenomeada = linha;
    m_nomeAntigo->setText(m_nota.itens[linha].NOME);
    m_nomeNovo->clear();
    m_avisarNomeLongo = true;
    m_renomear->adjustSize();
    // Centring uses the panel's size, so adjustSize has to come first. A page of 800 by 600 and a
    // panel of 300 by 150 give x = 253 and y = 217.
    m_renomear->move((m_pagina->width() - m_renomear->width()) / 2 + 3, (m_pagina->height() - m_renomear->height()) / 2 - 8);
    m_renomear->show();
    m_renomear->raise();
    m_nomeNovo->setFocus();
}

// Runs after an accepted name and after a cancel alike, so the page is refreshed in both cases.
void AcoesItensLegadas::fecharRenomear()
{
    m_renomear->hide();
    m_linhaRenomeada = -1;
    m_atualizar();
}

} // namespace pellurix

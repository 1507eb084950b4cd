#include "shared/dialogos/Autorizacao.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/dialogos/JanelasAcesso.h"
#include "shared/forms/Acesso.h"
#include "shared/seguranca/Senhas.h"
#include "shared/ui/ExibeMsg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("AUTORIZAÇÃO DE ACESSO");

// The highest discount the user may give on the plan (FUNCIONA_COMISSAO), nothing when none is set.
std::optional<Decimal> limiteDesconto(int usuario, int plano)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select max(DESCONTO_MAXIMO_ATE) from FUNCIONA_COMISSAO where "
                                                "CODIGO_FUNCIONA = ? and CODIGO_PLANO_PG = ?"),
        { usuario, plano });
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return decimalDoCampo(q, 0);
}
} // namespace

std::optional<int> Confere_Autorizacao(const QString& senha, const PedidoAutorizacao& pedido)
{
    const std::optional<int> usuario = Localiza_Usuario_Por_Senha(senha);
    if (!usuario) {
        ExibeMsg(QStringLiteral("Senha inexistente"), kTitulo, MsgErro);
        return std::nullopt;
    }
    if (Usuario_Desativado(*usuario))
        return std::nullopt;
    const bool principal = Verifica_Usuario_Principal(*usuario);
    if (pedido.somenteGerente) {
        if (principal)
            return usuario;
        ExibeMsg(QStringLiteral("Acesso negado.") + QStringLiteral("|") + QStringLiteral("|")
                + QStringLiteral("Acesso restrito apenas ao gerente de sistema !"),
            QStringLiteral("ACESSO NEGADO"), MsgErro);
        return std::nullopt;
    }
    if (pedido.acao.isEmpty() || principal || !Le_Acesso_Usuario(QString::number(*usuario), pedido.acao).isEmpty())
        return usuario;
    if (pedido.modoDesconto) {
        const std::optional<Decimal> limite = limiteDesconto(*usuario, pedido.plano);
        if (limite && *limite >= pedido.desconto)
            return usuario;
        ExibeMsg(QStringLiteral("AUTORIZAÇÃO NEGADA") + QStringLiteral("|") + QStringLiteral("Usuário ")
                + QString::number(*usuario) + QStringLiteral(" não pode conceder ")
                + pedido.desconto.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','))
                + QStringLiteral("% de desconto no plano ") + QString::number(pedido.plano)
                + QStringLiteral(".|Limite do usuário: ")
                + (limite ? limite->normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','))
                            + QStringLiteral("%")
                          : QStringLiteral("nenhum")),
            kTitulo, MsgErro);
        return std::nullopt;
    }
    ExibeMsg(QStringLiteral("AUTORIZAÇÃO NEGADA") + QStringLiteral("|") + QStringLiteral("Usuário ")
            + QString::number(*usuario) + QStringLiteral(" não tem acesso para :") + QStringLiteral("|") + pedido.acao,
        kTitulo, MsgErro);
    return std::nullopt;
}

QStringList Linhas_Mensagem_Autorizacao(const QString& mensagem)
{
    constexpr int kLargura = 55;
    const auto semBrancosIniciais = [](const QString& t) {
        qsizetype i = 0;
        while (i < t.size() && t[i] == QLatin1Char(' '))
            ++i;
        return t.mid(i);
    };
    QString resto = semBrancosIniciais(mensagem + QStringLiteral(" |"));
    QStringList linhas;
    while (!resto.trimmed().isEmpty()) {
        const qsizetype barra = resto.indexOf(QLatin1Char('|'));
        const QString peca = barra < 0 ? resto : resto.left(barra);
        QString linha;
        if (peca.size() <= kLargura) {
            linha = peca;
            resto = barra < 0 ? QString() : resto.mid(barra + 1);
        } else {
            const qsizetype branco = peca.left(kLargura).lastIndexOf(QLatin1Char(' '));
            const qsizetype corte = branco >= 0 ? branco + 1 : kLargura;
            linha = peca.left(corte);
            resto = resto.mid(corte);
        }
        linhas << semBrancosIniciais(linha).leftJustified(kLargura, QLatin1Char(' '), true);
    }
    return linhas;
}

TF_AutorizaAcesso::TF_AutorizaAcesso(QWidget* pai)
    : FormularioBase(QStringLiteral("F_AutorizaAcesso"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Autorização de acesso (F_AutorizaAcesso)"));
    C_Mensagem_Usuario_Personalizada2 = new QPlainTextEdit(this);
    C_Mensagem_Usuario_Personalizada2->setObjectName(QStringLiteral("C_Mensagem_Usuario_Personalizada2"));
    C_Mensagem_Usuario_Personalizada2->setReadOnly(true);
    C_Mensagem_Usuario_Personalizada2->setFocusPolicy(Qt::NoFocus);
    C_Mensagem_Usuario_Personalizada2->setFont(QFont(QStringLiteral("Courier New")));
    C_Mensagem_Usuario_Personalizada2->setVisible(false);
    Label_Senha = new QLabel(this);
    Label_Senha->setObjectName(QStringLiteral("Label_Senha"));
    C_Senha = new TEditRegras(this);
    C_Senha->setObjectName(QStringLiteral("C_Senha"));
    C_Senha->definirCaixa(CaixaEdit::Maiusculas);
    C_Senha->setEchoMode(QLineEdit::Password);
    C_Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    BtnOK = new QPushButton(QStringLiteral("F12 - &Confirma"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    BtnOK->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, &TF_AutorizaAcesso::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(C_Mensagem_Usuario_Personalizada2);
    layout->addWidget(Label_Senha);
    layout->addWidget(C_Senha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
}

void TF_AutorizaAcesso::configurar(const QString& rotulo, const PedidoAutorizacao& pedido, const QString& mensagem)
{
    m_pedido = pedido;
    Label_Senha->setText(rotulo);
    if (!mensagem.isEmpty()) {
        C_Mensagem_Usuario_Personalizada2->setPlainText(Linhas_Mensagem_Autorizacao(mensagem).join(QLatin1Char('\n')));
        C_Mensagem_Usuario_Personalizada2->setVisible(true);
    }
}

PedidoEntrada TF_AutorizaAcesso::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Autorizacao;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = Label_Senha->text();
    p.inicial = m_pedido.acao;
    if (C_Mensagem_Usuario_Personalizada2->isVisibleTo(this))
        p.opcoes = C_Mensagem_Usuario_Personalizada2->toPlainText().split(QLatin1Char('\n'));
    return p;
}

QWidget* TF_AutorizaAcesso::campoDigitacao()
{
    return C_Senha;
}

void TF_AutorizaAcesso::accept()
{
    if (const std::optional<int> usuario = Confere_Autorizacao(C_Senha->text(), m_pedido)) {
        m_autorizador = *usuario;
        sessao().iCodigoAutorizador = *usuario;
        FormularioBase::accept();
        return;
    }
    C_Senha->clear();
    C_Senha->setFocus(Qt::OtherFocusReason);
}

bool TF_AutorizaAcesso::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, C_Senha);
}

void TF_AutorizaAcesso::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    C_Senha->setFocus(Qt::OtherFocusReason);
}

bool Solicita_Autorizacao(const QString& rotulo, const QString& acao, const QString& mensagem, bool somenteGerente)
{
    if (janelaAutorizacao())
        return janelaAutorizacao()(rotulo, PedidoAutorizacao { acao, somenteGerente, false, Decimal(), 0 }, mensagem);
    TF_AutorizaAcesso dialogo;
    dialogo.configurar(rotulo, PedidoAutorizacao { acao, somenteGerente, false, Decimal(), 0 }, mensagem);
    return Executa_Dialogo(dialogo) == QDialog::Accepted;
}

bool Solicita_Autorizacao_Desconto(const QString& rotulo, const QString& acao, const QString& mensagem,
    bool somenteGerente, const Decimal& desconto, int plano)
{
    if (janelaAutorizacao())
        return janelaAutorizacao()(rotulo, PedidoAutorizacao { acao, somenteGerente, true, desconto, plano }, mensagem);
    TF_AutorizaAcesso dialogo;
    dialogo.configurar(rotulo, PedidoAutorizacao { acao, somenteGerente, true, desconto, plano }, mensagem);
    return Executa_Dialogo(dialogo) == QDialog::Accepted;
}

} // namespace pellurix

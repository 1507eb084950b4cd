/*
 * Builds a record-editing screen from a DefinicaoCadastro: the constructor makes a control for the
 * key and each declared field and files it in m_controles by name, where later reads and writes
 * find it. registro() gathers the controls into a RegistroCadastro for the functions that check,
 * save or delete it, and mostrar() goes the other way. The screen is Ocioso with no record,
 * Editando while one is typed and Navegando while one is shown. Commands set the buttons with
 * definirEstado() and the fields with HabilitaEdit(), two separate calls that must agree. m_modo
 * matters only for typed keys; otherwise a blank key means insert.
 */
#include "shared/forms/TF_CadastroPadrao.h"

#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/seguranca/Acesso.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/forms/Imagens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kAtencao = QStringLiteral("ATENÇÃO");
const QString kTransacaoCancelada = QStringLiteral("|A Transação será cancelada");

// A value read back from a look-up, as the field shows it.
QString textoDaConsulta(const CampoCadastro& campo, const QVariant& valor)
{
    if (campo.tipo == TipoCampo::Decimal) {
        // canConvert() alone could also accept other types that convert to Decimal, so the exact
        // type is compared too. Other values keep their digits and only change the separator: the
        // text "12.5" becomes "12,5".
        if (valor.canConvert<Decimal>() && valor.metaType() == QMetaType::fromType<Decimal>())
            return valor.value<Decimal>().toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
        return valor.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return Texto_Campo_Tela(campo, valor);
}
} // namespace

// The base class is initialised before the members, so definicao.formulario is read before
// std::move empties definicao. Keep later code on m_definicao, not on the parameter.
TF_CadastroPadrao::TF_CadastroPadrao(DefinicaoCadastro definicao, QWidget* pai)
    : FormularioBase(definicao.formulario, QStringLiteral("CADASTRO"), pai)
    , m_definicao(std::move(definicao))
{
    // The register is freed when it closes (the close guard decides when).
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(m_definicao.titulo);
    QPalette cor = palette();
    cor.setColor(QPalette::Window, QColor(230, 230, 255));
    setPalette(cor);
    setAutoFillBackground(true);

    Verifica_Conexao_Form();
    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(2);
    BtnGravar = criarBotao("BtnGravar", "&Gravar-F12", "Cad_Gravar", &TF_CadastroPadrao::BtnGravarClick);
    BtnCancelar = criarBotao("BtnCancelar", "Cance&lar-F7", "Cad_Cancel", &TF_CadastroPadrao::BtnCancelarClick);
    BtnNovo = criarBotao("BtnNovo", "&Novo-F4", "Cad_Novo", &TF_CadastroPadrao::BtnNovoClick);
    BtnExcluir = criarBotao("BtnExcluir", "&Excluir-F3", "Cad_Excluir", &TF_CadastroPadrao::BtnExcluirClick);
    BtnEditar = criarBotao("BtnEditar", "&Alterar-F6", "Cad_Alterar", &TF_CadastroPadrao::BtnEditarClick);
    BtnConsultar = criarBotao("BtnConsultar", "&Consultar-F8", "Cad_Consultar", &TF_CadastroPadrao::BtnConsultarClick);
    BtnFechar = criarBotao("BtnFechar", "&Fechar-Esc", "Cad_Fechar", &TF_CadastroPadrao::BtnFecharClick);
    for (QToolButton* b : { BtnGravar, BtnCancelar, BtnNovo, BtnExcluir, BtnEditar, BtnConsultar, BtnFechar })
        botoes->addWidget(b);
    botoes->addStretch();

    GrupoCampos = new QGroupBox(m_definicao.grupo, this);
    GrupoCampos->setObjectName(QStringLiteral("GrupoCampos"));
    if (m_definicao.grupo.isEmpty())
        GrupoCampos->setFlat(true);
    auto* campos = new QFormLayout(GrupoCampos);
    QWidget* chave = criarCampo(m_definicao.chave);
    campos->addRow(m_definicao.chave.rotulo, chave);
    // Only the row is hidden. The key control still exists and holds the key, which registro(),
    // inserindo() and BtnCancelarClick() read from it.
    if (m_definicao.chaveOculta)
        campos->setRowVisible(chave, false);
    for (const CampoCadastro& c : m_definicao.campos) {
        QWidget* campo = criarCampo(c);
        // A check box carries the label as its own caption, so the row's label stays empty.
        if (c.tipo == TipoCampo::SimNao || c.tipo == TipoCampo::Marca) {
            campos->addRow(QString(), campo);
        } else if (!c.sufixo.isEmpty()) {
            auto* linha = new QHBoxLayout;
            linha->addWidget(campo);
            linha->addWidget(new QLabel(c.sufixo, GrupoCampos));
            linha->addStretch();
            campos->addRow(c.rotulo, linha);
        } else {
            campos->addRow(c.rotulo, campo);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(botoes);
    layout->addWidget(GrupoCampos);
    layout->addStretch();

    // The buttons and controls must exist by now, as these calls touch them all. HabilitaEdit()
    // and LimpaCampos() are virtual, but during construction this class's versions run; a derived
    // register that overrides them has to apply its own part in its own constructor.
    definirEstado(EstadoCadastro::Ocioso);
    HabilitaEdit(QStringLiteral("D"));
    LimpaCampos();
    m_modo.clear();
}

QToolButton* TF_CadastroPadrao::criarBotao(
    const char* nome, const char* legenda, const char* imagem, void (TF_CadastroPadrao::*acao)())
{
    auto* botao = new QToolButton(this);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(QString::fromUtf8(legenda));
    botao->setFixedSize(75, 75);
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setFocusPolicy(Qt::NoFocus);
    const QPixmap figura = Imagem_Instalacao(QLatin1String(imagem) + QStringLiteral(".bmp"));
    if (!figura.isNull()) {
        // A two-state picture: the normal face is the left half.
        const QPixmap face
            = figura.width() >= 2 * figura.height() ? figura.copy(0, 0, figura.width() / 2, figura.height()) : figura;
        botao->setIcon(QIcon(face));
        botao->setIconSize(face.size());
    }
    // Calling through the member pointer still dispatches virtually, so a derived register's
    // override of a command runs without connecting the button again.
    connect(botao, &QToolButton::clicked, this, [this, acao] { (this->*acao)(); });
    return botao;
}

// Creates the control for a field's type and registers it under campo.controle. That name must be
// unique within the register: a second control with the same name would replace the first in
// m_controles, and the first could no longer be read, cleared or locked.
QWidget* TF_CadastroPadrao::criarCampo(const CampoCadastro& campo)
{
    QWidget* controle = nullptr;
    switch (campo.tipo) {
    case TipoCampo::SimNao:
    case TipoCampo::Marca: {
        auto* caixa = new QCheckBox(campo.rotulo, GrupoCampos);
        caixa->setChecked(true);
        controle = caixa;
        break;
    }
    case TipoCampo::Lista: {
        auto* lista = new QComboBox(GrupoCampos);
        lista->addItems(campo.opcoes);
        controle = lista;
        break;
    }
    case TipoCampo::Memo: {
        auto* memo = new QPlainTextEdit(GrupoCampos);
        memo->setTabChangesFocus(true);
        connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
            // Typed letters are upper case; the caret stays where it was.
            const QString texto = memo->toPlainText();
            if (texto != texto.toUpper()) {
                QTextCursor cursor = memo->textCursor();
                const int posicao = cursor.position();
                // setPlainText() would emit textChanged and enter this handler again, so the
                // memo's signals are blocked while the text is replaced. The caret is put back by
                // hand because setPlainText() moves it to the start.
                const QSignalBlocker bloqueio(memo);
                memo->setPlainText(texto.toUpper());
                cursor = memo->textCursor();
                cursor.setPosition(qMin(posicao, int(texto.size())));
                memo->setTextCursor(cursor);
            }
        });
        controle = memo;
        break;
    }
    default: {
        auto* edit = new TEditRegras(GrupoCampos);
        edit->setMaxLength(campo.tamanho);
        // About 8 pixels a character plus 12, capped at 50 characters: a size of 10 gives at least
        // 92 pixels, and 50 or more gives 412.
        edit->setMinimumWidth(qMin(campo.tamanho, 50) * 8 + 12);
        if (campo.tipo == TipoCampo::Maiusculo)
            edit->definirCaixa(CaixaEdit::Maiusculas);
        if (campo.tipo == TipoCampo::Decimal || campo.tipo == TipoCampo::Inteiro) {
            edit->restringirA(
                campo.tipo == TipoCampo::Decimal ? QStringLiteral("0123456789,.") : QStringLiteral("0123456789"));
            edit->setAlignment(Qt::AlignRight);
        }
        if (campo.tipo == TipoCampo::Decimal)
            edit->definirFiltro(&Ponto_Como_Virgula);
        if (campo.tipo == TipoCampo::Data)
            Definir_Mascara(edit, QStringLiteral("99/99/9999"));
        controle = edit;
        break;
    }
    }
    controle->setObjectName(campo.controle);
    m_controles.insert(campo.controle, controle);
    return controle;
}

const CampoCadastro* TF_CadastroPadrao::campoDoControle(const QString& controle) const
{
    if (m_definicao.chave.controle == controle)
        return &m_definicao.chave;
    for (const CampoCadastro& c : m_definicao.campos) {
        if (c.controle == controle)
            return &c;
    }
    return nullptr;
}

// Gives any control's value as text, so that a record is made of strings only: a check box gives
// "S" or "N", a list its chosen item. An unknown name gives an empty string.
QString TF_CadastroPadrao::texto(const QString& nome) const
{
    QWidget* c = controle(nome);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(c))
        return memo->toPlainText();
    if (auto* caixa = qobject_cast<QCheckBox*>(c))
        return caixa->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto* lista = qobject_cast<QComboBox*>(c))
        return lista->currentText();
    return {};
}

// The reverse of texto(). For a check box any value but "S" unchecks it, an empty one included,
// and an unknown name is ignored.
void TF_CadastroPadrao::definirTexto(const QString& nome, const QString& valor)
{
    QWidget* c = controle(nome);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setText(valor);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(c))
        memo->setPlainText(valor);
    else if (auto* caixa = qobject_cast<QCheckBox*>(c))
        caixa->setChecked(valor == QLatin1String("S"));
    else if (auto* lista = qobject_cast<QComboBox*>(c)) {
        // A fixed-width column comes back padded with blanks; a text not in the list shows the first item.
        QString semBrancos = valor;
        while (semBrancos.endsWith(QLatin1Char(' ')))
            semBrancos.chop(1);
        lista->setCurrentIndex(qMax(0, lista->findText(semBrancos, Qt::MatchExactly)));
    }
}

RegistroCadastro TF_CadastroPadrao::registro() const
{
    RegistroCadastro r;
    r.insert(m_definicao.colunaChave, texto(m_definicao.chave.controle));
    for (const CampoCadastro& c : m_definicao.campos)
        r.insert(c.coluna, texto(c.controle));
    return r;
}

// The key control is not written here. BtnCancelarClick() relies on the key already showing, and
// BtnConsultarClick() sets it separately.
void TF_CadastroPadrao::mostrar(const RegistroCadastro& r)
{
    for (const CampoCadastro& c : m_definicao.campos)
        definirTexto(c.controle, r.value(c.coluna));
}

// Sets the buttons only; callers open or lock the fields with HabilitaEdit(). The enabled state of
// BtnNovo is also what closeEvent() reads to decide whether the window may close.
void TF_CadastroPadrao::definirEstado(EstadoCadastro estado)
{
    m_estado = estado;
    BtnGravar->setEnabled(Botao_Habilitado(estado, ComandoCadastro::Gravar));
    BtnCancelar->setEnabled(Botao_Habilitado(estado, ComandoCadastro::Cancelar));
    BtnNovo->setEnabled(Botao_Habilitado(estado, ComandoCadastro::Novo));
    BtnExcluir->setEnabled(Botao_Habilitado(estado, ComandoCadastro::Excluir));
    BtnEditar->setEnabled(Botao_Habilitado(estado, ComandoCadastro::Alterar));
    BtnConsultar->setEnabled(Botao_Habilitado(estado, ComandoCadastro::Consultar));
    BtnFechar->setEnabled(Botao_Habilitado(estado, ComandoCadastro::Fechar));
}

// The key is emptied too, and for a key made by the system that alone turns the next Gravar into
// an insert. Lists go back to their first item.
void TF_CadastroPadrao::LimpaCampos()
{
    for (QWidget* c : std::as_const(m_controles)) {
        if (auto* edit = qobject_cast<QLineEdit*>(c))
            edit->clear();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(c))
            memo->clear();
        else if (auto* lista = qobject_cast<QComboBox*>(c))
            lista->setCurrentIndex(0);
    }
}

void TF_CadastroPadrao::HabilitaEdit(const QString& modo)
{
    if (modo != QLatin1String("A") && modo != QLatin1String("D"))
        return;
    const bool editavel = modo == QLatin1String("A");
    for (auto it = m_controles.constBegin(); it != m_controles.constEnd(); ++it) {
        // The key opens for typing only under RegraChave::Digitada. Line edits and memos are made
        // read-only, so their text can still be selected and copied; lists and check boxes have no
        // such mode and are disabled.
        const bool chaveDoSistema
            = it.key() == m_definicao.chave.controle && m_definicao.regraChave != RegraChave::Digitada;
        const bool pode = editavel && !chaveDoSistema;
        if (auto* edit = qobject_cast<QLineEdit*>(it.value()))
            edit->setReadOnly(!pode);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(it.value()))
            memo->setReadOnly(!pode);
        else
            it.value()->setEnabled(pode);
    }
}

bool TF_CadastroPadrao::inserindo() const
{
    if (m_definicao.regraChave == RegraChave::Digitada)
        return m_modo == QLatin1String("INSERCAO");
    return texto(m_definicao.chave.controle).trimmed().isEmpty();
}

int TF_CadastroPadrao::avisar(const Aviso& aviso)
{
    // The focus moves after the box is answered, so that it ends on the control the notice is
    // about.
    const int resposta = ExibeMsg(aviso.texto, aviso.titulo, aviso.tipo);
    if (!aviso.foco.isEmpty())
        focarNoInicio(aviso.foco);
    return resposta;
}

bool TF_CadastroPadrao::direito(ComandoCadastro comando) const
{
    const QString acao = Direito_Comando(m_definicao, comando);
    return acao.isEmpty() || Verifica_Acesso(acao, true);
}

void TF_CadastroPadrao::focarNoInicio(const QString& nome)
{
    QWidget* c = controle(nome);
    if (!c)
        return;
    c->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(c))
        edit->setCursorPosition(0);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(c))
        memo->moveCursor(QTextCursor::Start);
}

// The field whose column is colunaNome, else the first field. With no fields the name is empty,
// and focarNoInicio() then does nothing.
QString TF_CadastroPadrao::controleDoNome() const
{
    for (const CampoCadastro& c : m_definicao.campos) {
        if (c.coluna == m_definicao.colunaNome)
            return c.controle;
    }
    return m_definicao.campos.isEmpty() ? QString() : m_definicao.campos.first().controle;
}

void TF_CadastroPadrao::BtnNovoClick()
{
    // The right is asked before anything changes, so a refusal leaves the screen as it was. The
    // fields are then opened before the focus is set, because a disabled list or check box cannot
    // take the focus.
    if (!direito(ComandoCadastro::Novo))
        return;
    definirEstado(EstadoCadastro::Editando);
    HabilitaEdit(QStringLiteral("A"));
    const bool chaveDigitada = m_definicao.regraChave == RegraChave::Digitada;
    focarNoInicio(chaveDigitada ? m_definicao.chave.controle : controleDoNome());
    LimpaCampos();
    if (chaveDigitada)
        m_modo = QStringLiteral("INSERCAO");
}

void TF_CadastroPadrao::BtnEditarClick()
{
    // A protected record is refused before the right is asked. The check uses the record as the
    // controls show it now.
    if (Registro_Protegido(m_definicao, registro())) {
        ExibeMsg(m_definicao.textos.padraoAlterar, kAtencao, MsgErro);
        return;
    }
    iniciarAlteracao();
}

void TF_CadastroPadrao::iniciarAlteracao()
{
    if (!direito(ComandoCadastro::Alterar))
        return;
    definirEstado(EstadoCadastro::Editando);
    HabilitaEdit(QStringLiteral("A"));
    if (m_definicao.regraChave == RegraChave::Digitada) {
        m_modo = QStringLiteral("EDICAO");
        // HabilitaEdit("A") has just opened a typed key, but the key identifies the record being
        // altered, so it is locked again. The line edits marked fixoAoAlterar are locked below for
        // the same reason of order: before HabilitaEdit() the lock would be undone.
        if (auto* chave = qobject_cast<QLineEdit*>(controle(m_definicao.chave.controle)))
            chave->setReadOnly(true);
    }
    for (const CampoCadastro& c : m_definicao.campos) {
        if (auto* edit = qobject_cast<QLineEdit*>(controle(c.controle)); edit && c.fixoAoAlterar)
            edit->setReadOnly(true);
    }
    focarNoInicio(controleDoNome());
}

void TF_CadastroPadrao::BtnGravarClick()
{
    RegistroCadastro r = registro();
    // Decided once, before the save, so that the check and the save agree on insert or update.
    // When either stops, the method returns with the state and the fields untouched, and the user
    // can correct and try again.
    const bool novo = inserindo();
    if (const auto aviso = Valida_Cadastro(m_definicao, r, novo)) {
        avisar(*aviso);
        return;
    }
    std::optional<Aviso> depois;
    try {
        depois = Grava_Cadastro(m_definicao, r, novo);
    } catch (const AbortoSilencioso&) {
        // Ends the command without a message. It is caught ahead of std::exception so that it
        // never reaches the error box below.
        return;
    } catch (const std::exception& erro) {
        // The key field keeps what it showed: a new record stays without a code.
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, m_definicao.textos.tituloGravar, MsgErro);
        return;
    }
    // The key is shown only after a successful save. Under a system-made key, a non-blank code
    // here makes inserindo() false, so the next save of this record is an update. A notice from
    // the save waits in depois until the screen has left editing.
    definirTexto(m_definicao.chave.controle, r.value(m_definicao.colunaChave));
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
    if (depois)
        avisar(*depois);
}

void TF_CadastroPadrao::BtnCancelarClick()
{
    const QString chave = texto(m_definicao.chave.controle);
    // Decides between going back to the record and emptying the screen. With a system-made key,
    // cancelling after Novo finds a blank key and clears; cancelling the change of record 15 finds
    // "15", reads it again and shows the stored values over the typed ones.
    const bool restaurar = m_definicao.regraChave == RegraChave::Digitada ? m_modo != QLatin1String("INSERCAO")
                                                                          : !chave.trimmed().isEmpty();
    if (restaurar) {
        definirEstado(EstadoCadastro::Navegando);
        if (const auto guardado = Le_Cadastro(m_definicao, chave))
            mostrar(*guardado);
    } else {
        definirEstado(EstadoCadastro::Ocioso);
        LimpaCampos();
    }
    HabilitaEdit(QStringLiteral("D"));
}

void TF_CadastroPadrao::BtnExcluirClick()
{
    const RegistroCadastro r = registro();
    const QString chave = r.value(m_definicao.colunaChave);
    // The order is protection, right, an existing key, the user's confirmation, the register's own
    // veto, then the question about dependents. Nothing is deleted or cleared until all of them
    // have passed.
    if (Registro_Protegido(m_definicao, r)) {
        const QString& texto = m_definicao.textos.padraoExcluir.isEmpty() ? m_definicao.textos.padraoAlterar
                                                                          : m_definicao.textos.padraoExcluir;
        ExibeMsg(texto, kAtencao, MsgErro);
        return;
    }
    if (!direito(ComandoCadastro::Excluir))
        return;
    // A register with a typed key asks with its key, even an empty one; the others need a record.
    const bool chaveDigitada = m_definicao.regraChave == RegraChave::Digitada;
    if (!chaveDigitada && chave.trimmed().isEmpty())
        return;
    // The question names a typed key by the key itself and other records by their name, since a
    // system-made code may be hidden and says little to the user.
    const QString objeto = chaveDigitada ? chave : r.value(m_definicao.colunaNome);
    if (ExibeMsg(m_definicao.textos.perguntaExcluir + QStringLiteral("|") + objeto + QStringLiteral("?"),
            m_definicao.textos.tituloExcluir, MsgPergunta)
        != RespSim)
        return;
    if (m_definicao.impedirExclusao) {
        if (const auto aviso = m_definicao.impedirExclusao(r)) {
            avisar(*aviso);
            return;
        }
    }
    bool comDependentes = false;
    // Both hooks are optional. Without a question comDependentes stays false; answering anything
    // but RespSim gives up the whole deletion, not just that of the dependents.
    if (m_definicao.perguntaDependentes) {
        if (const auto pergunta = m_definicao.perguntaDependentes(r)) {
            if (ExibeMsg(pergunta->texto, pergunta->titulo, MsgPergunta) != RespSim)
                return;
            comDependentes = true;
        }
    }
    try {
        Exclui_Cadastro(m_definicao, r, comDependentes);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, m_definicao.textos.tituloErroExcluir, MsgErro);
        return;
    }
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Ocioso);
}

void TF_CadastroPadrao::BtnConsultarClick()
{
    if (!direito(ComandoCadastro::Consultar))
        return;
    const QString prefixo = m_definicao.prefixoConsulta;
    // The look-up is asked for prefix plus column, and the answers are read below under the same
    // names: prefix "X_" and column "NOME" give "X_NOME". Both places must build the name alike,
    // or the field comes back empty.
    QStringList campos { prefixo + m_definicao.colunaChave };
    for (const CampoCadastro& c : m_definicao.campos)
        campos << prefixo + c.coluna;
    const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta { m_definicao.consulta, {}, campos });
    if (resposta.resultado != ResultadoOK)
        return;
    // Cleared only after ResultadoOK, so leaving the look-up keeps the current record on the
    // screen. If the chosen row has a blank key, the fields stay empty and the state does not
    // change.
    LimpaCampos();
    const QString chave = resposta.campos.value(prefixo + m_definicao.colunaChave).toString();
    definirTexto(m_definicao.chave.controle, chave);
    if (chave.trimmed().isEmpty())
        return;
    HabilitaEdit(QStringLiteral("D"));
    for (const CampoCadastro& c : m_definicao.campos)
        definirTexto(c.controle, textoDaConsulta(c, resposta.campos.value(prefixo + c.coluna)));
    definirEstado(EstadoCadastro::Navegando);
}

void TF_CadastroPadrao::BtnFecharClick()
{
    close();
}

void TF_CadastroPadrao::reject()
{
    // Going through close() makes closeEvent() guard this way out as well. closeEvent() must
    // therefore never call reject(), or the two would call each other without end.
    close();
}

void TF_CadastroPadrao::closeEvent(QCloseEvent* evento)
{
    // BtnNovo enabled stands for no record being typed. Accepting also deletes the screen, because
    // of WA_DeleteOnClose, so a derived register that switches BtnNovo itself changes when the
    // window may close.
    if (BtnNovo->isEnabled()) {
        evento->accept();
        return;
    }
    evento->ignore();
    ExibeMsg(QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela"),
        kAtencao, MsgErro);
}

bool TF_CadastroPadrao::teclasProprias(QKeyEvent* evento)
{
    // The commands are called directly, not through the buttons, so each must cope with being run
    // in any state. True reports the key as handled.
    switch (evento->key()) {
    case Qt::Key_Escape:
        BtnFecharClick();
        return true;
    case Qt::Key_F1:
        BtnAjudaClick();
        return true;
    case Qt::Key_F3:
        BtnExcluirClick();
        return true;
    case Qt::Key_F4:
        BtnNovoClick();
        return true;
    case Qt::Key_F6:
        BtnEditarClick();
        return true;
    case Qt::Key_F7:
        BtnCancelarClick();
        return true;
    case Qt::Key_F8:
        BtnConsultarClick();
        return true;
    case Qt::Key_F12:
        BtnGravarClick();
        return true;
    default:
        return false;
    }
}

QHBoxLayout* TF_CadastroPadrao::linhaPropria()
{
    if (!m_linhaPropria) {
        m_linhaPropria = new QHBoxLayout;
        m_linhaPropria->addStretch();
        // Index 1 lies between the command buttons, at 0, and the group box. The row is made on
        // first use, so a register without buttons of its own has no extra gap.
        if (auto* caixa = qobject_cast<QBoxLayout*>(layout()))
            caixa->insertLayout(1, m_linhaPropria);
    }
    return m_linhaPropria;
}

void TF_CadastroPadrao::aoLadoDoCampo(const QString& nome, QWidget* vizinho)
{
    auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout());
    QWidget* campo = controle(nome);
    int linha = -1;
    QFormLayout::ItemRole papel = QFormLayout::FieldRole;
    if (campos && campo)
        campos->getWidgetPosition(campo, &linha, &papel);
    // Only a control placed directly in the form has a position. A field with a sufixo sits in a
    // nested row, and one already paired sits inside its pair; for both the call does nothing and
    // vizinho is not placed.
    if (linha < 0)
        return;
    auto* par = new QWidget(GrupoCampos);
    auto* h = new QHBoxLayout(par);
    h->setContentsMargins(0, 0, 0, 0);
    // The field leaves its cell first, because QFormLayout does not put a widget into an occupied
    // one. It keeps its entry in m_controles, so texto() and the others still find it.
    campos->removeWidget(campo);
    h->addWidget(campo, 1);
    h->addWidget(vizinho, 2);
    campos->setWidget(linha, papel, par);
}

QToolButton* TF_CadastroPadrao::botaoProprio(const char* nome, const char* legenda, std::function<void()> acao)
{
    QHBoxLayout* linha = linhaPropria();
    auto* botao = new QToolButton(this);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(QString::fromUtf8(legenda));
    botao->setFocusPolicy(Qt::NoFocus);
    connect(botao, &QToolButton::clicked, this, std::move(acao));
    // Before the stretch, after the buttons already added.
    int antesDoEspaco = 0;
    // The stretch is the row's first spacer item. With two buttons, the stretch and a label, the
    // loop stops at 2, so the new button becomes the third and the label stays at the right.
    while (antesDoEspaco < linha->count() && !linha->itemAt(antesDoEspaco)->spacerItem())
        ++antesDoEspaco;
    linha->insertWidget(antesDoEspaco, botao);
    return botao;
}

} // namespace pellurix

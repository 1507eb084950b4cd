/*
 * Turns a register's declaration into checks, SQL writes and reads for one record, held as text
 * per column. Valor_Campo_Sql converts screen text to a bound value, for the fields and for the
 * key in the where clause, and Texto_Campo_Tela converts a stored value back. Valida_Cadastro has
 * to run before Grava_Cadastro, because the conversion does not report bad input: an unreadable
 * amount becomes 0 and an unreadable date becomes null. Saving and deleting each open their own
 * unit of work, pass it to the register's callbacks and the audit line, and commit last.
 */
#include "shared/cadastro/Cadastro.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/cadastro/ChaveNova.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/numeros/Numeros.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix {

namespace {
// The enabled buttons of each state, in the order of ComandoCadastro.
constexpr bool kBotoes[3][7] = {
    // Gravar Cancelar Novo  Excluir Alterar Consultar Fechar
    { false, false, true, false, false, true, true }, // Ocioso
    { false, false, true, true, true, true, true }, // Navegando
    { true, true, false, false, false, false, false }, // Editando
};

// The key is bound with the type of the key field, so an Inteiro key "12 " is compared as the
// number 12. The column name is joined into the SQL as it stands and must come from the
// declaration.
Condicao condicaoDaChave(const DefinicaoCadastro& d, const QString& chave)
{
    return Condicao(QStringLiteral("where ") + d.colunaChave + QStringLiteral(" = ?"),
        { Valor_Campo_Sql(d.chave, chave.trimmed()) });
}

std::optional<Decimal> decimalDigitado(const QString& texto)
{
    // Dots are taken as thousands separators and dropped: "1.234,56" reaches lerNumero as
    // "1234,56", and "12.50" becomes 1250. Nothing is returned when the rest is no number, which
    // is how Valida_Cadastro tells a typing error from a blank field (0).
    QString limpo = texto.trimmed();
    limpo.remove(QLatin1Char('.'));
    if (limpo.isEmpty())
        return Decimal(0);
    return lerNumero(limpo);
}
// Blank means without a digit, so the bare separators of an empty date, "  /  /    ", count as
// blank too.
bool dataEmBranco(const QString& texto)
{
    for (const QChar c : texto) {
        if (c.isDigit())
            return false;
    }
    return true;
}

QDate dataDigitada(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}
} // namespace

QString Texto_Campo_Tela(const CampoCadastro& campo, const QVariant& valor)
{
    switch (campo.tipo) {
    case TipoCampo::Marca: {
        const QString texto = valor.toString().trimmed();
        // Any stored value but empty and "0" shows as ticked, so both -1 and 1 give "S".
        return texto.isEmpty() || texto == QLatin1String("0") ? QStringLiteral("N") : QStringLiteral("S");
    }
    case TipoCampo::Data:
        if (valor.metaType() == QMetaType::fromType<QDate>())
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return valor.toString();
    default:
        return valor.toString();
    }
}

bool Botao_Habilitado(EstadoCadastro estado, ComandoCadastro comando)
{
    // The enum values index the table directly: a new state or command needs its row or column in
    // kBotoes, in the same order, or the read goes to the wrong cell or outside the array.
    return kBotoes[int(estado)][int(comando)];
}

QString Direito_Comando(const DefinicaoCadastro& definicao, ComandoCadastro comando)
{
    // Without a prefix no command has an action code, not even Novo or Excluir.
    if (definicao.prefixoDireitos.isEmpty())
        return {};
    switch (comando) {
    case ComandoCadastro::Novo:
        return definicao.prefixoDireitos + QStringLiteral("_NOVO");
    case ComandoCadastro::Alterar:
        return definicao.prefixoDireitos + QStringLiteral("_EDIT");
    case ComandoCadastro::Excluir:
        return definicao.prefixoDireitos + QStringLiteral("_EXC");
    case ComandoCadastro::Consultar:
        return definicao.prefixoDireitos + QStringLiteral("_CONS");
    default:
        return {};
    }
}

bool Chave_Protegida(const DefinicaoCadastro& definicao, const QString& chave)
{
    // The test for an empty default comes first; without it a record whose key is still empty
    // would equal an empty chavePadrao and count as protected.
    return !definicao.chavePadrao.isEmpty() && chave.trimmed() == definicao.chavePadrao;
}

bool Registro_Protegido(const DefinicaoCadastro& definicao, const RegistroCadastro& registro)
{
    const QString coluna = definicao.colunaProtegida.isEmpty() ? definicao.colunaChave : definicao.colunaProtegida;
    return Chave_Protegida(definicao, registro.value(coluna));
}

QVariant Valor_Campo_Sql(const CampoCadastro& campo, const QString& texto)
{
    switch (campo.tipo) {
    case TipoCampo::Maiusculo:
    case TipoCampo::Memo:
        return texto.toUpper();
    case TipoCampo::Texto:
        return texto;
    case TipoCampo::Data: {
        const QDate data = dataDigitada(texto);
        // A blank or unreadable date is bound as a null that still carries the date type.
        return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>());
    }
    case TipoCampo::Marca:
        return texto == QLatin1String("S") ? -1 : 0;
    case TipoCampo::Lista: {
        // Only blanks at the end are cut, the leading ones stay: " A  " is stored as " A".
        QString semBrancos = texto;
        while (semBrancos.endsWith(QLatin1Char(' ')))
            semBrancos.chop(1);
        return semBrancos;
    }
    case TipoCampo::Decimal:
        return QVariant::fromValue(decimalDigitado(texto).value_or(Decimal(0)));
    case TipoCampo::SimNao:
        return texto == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    case TipoCampo::Inteiro: {
        bool ok = false;
        const qint64 numero = texto.trimmed().toLongLong(&ok);
        // Text that is no whole number gives a null value, not 0.
        return ok ? QVariant(numero) : QVariant();
    }
    }
    return texto;
}

std::optional<Aviso> Valida_Cadastro(const DefinicaoCadastro& d, const RegistroCadastro& registro, bool inserindo)
{
    if (d.validarAntesDoNome) {
        if (auto aviso = d.validarAntesDoNome(registro, inserindo))
            return aviso;
    }
    // When colunaNome is not among the fields, nome stays null and the check for an empty name is
    // skipped.
    const CampoCadastro* nome = nullptr;
    for (const CampoCadastro& c : d.campos) {
        if (c.coluna == d.colunaNome)
            nome = &c;
    }
    const QString textoNome = registro.value(d.colunaNome);
    if (nome && (d.nomeSemAparar ? textoNome.isEmpty() : textoNome.trimmed().isEmpty()))
        return Aviso { d.textos.nomeVazio, d.textos.tituloNomeVazio, 3, nome->controle };
    // An amount that is no number would otherwise reach the save as 0.
    for (const CampoCadastro& c : d.campos) {
        if (c.tipo == TipoCampo::Decimal && !decimalDigitado(registro.value(c.coluna)))
            return Aviso { QStringLiteral("Valor inválido no campo ") + c.rotulo + QStringLiteral(": ")
                    + registro.value(c.coluna),
                d.textos.tituloGravar, 3, c.controle };
    }
    for (const CampoCadastro& c : d.campos) {
        const QString texto = registro.value(c.coluna);
        // A blank date passes and is stored as null; "31/02/2024" is refused here, since the save
        // would also turn it into null.
        if (c.tipo == TipoCampo::Data && !dataEmBranco(texto) && !dataDigitada(texto).isValid())
            return Aviso { QStringLiteral("Data inválida no campo ") + c.rotulo + QStringLiteral(": ") + texto,
                d.textos.tituloGravar, 3, c.controle };
    }
    if (d.validarDepoisDoNome)
        return d.validarDepoisDoNome(registro, inserindo);
    return std::nullopt;
}

QString Historico_Cadastro(const DefinicaoCadastro& d, const QString& verbo, const RegistroCadastro& registro)
{
    return verbo + QLatin1Char(' ') + d.entidadeAuditoria + QStringLiteral(" / ") + registro.value(d.colunaNome)
        + QStringLiteral(" - ") + registro.value(d.colunaChave);
}

// The next value of the register's generator that no stored record holds.
QString chaveDoGerador(const DefinicaoCadastro& d)
{
    // With keys 5 and 6 stored and the generator giving 5 next, the loop draws 5, 6 and 7 and
    // returns 7. An empty or "0" answer throws, so a generator that gives no value cannot keep the
    // loop running.
    for (;;) {
        const QString chave = MostraCampo_Gen(d.gerador).trimmed();
        if (chave.isEmpty() || chave == QLatin1String("0"))
            throw Erro(QStringLiteral("Não foi possível gerar o código pelo gerador ") + d.gerador);
        if (MostraCampo_Txt(d.tabela, d.colunaChave, chave, d.colunaChave).isEmpty())
            return chave;
    }
}

std::optional<Aviso> Grava_Cadastro(const DefinicaoCadastro& d, RegistroCadastro& registro, bool inserindo)
{
    // Kept outside the try so that the catch block can put it back after a new key was written
    // into the record.
    const QString chaveAntes = registro.value(d.colunaChave);
    bool gerou = false;
    try {
        // Declared inside the try, so on an exception it is destroyed before the catch block runs
        // and the generator is adjusted outside this unit of work.
        UnidadeDeTrabalho unidade;
        std::optional<Aviso> depois;
        if (inserindo) {
            QStringList colunas;
            QVariantList valores;
            for (const CampoCadastro& c : d.campos) {
                colunas << c.coluna;
                valores << Valor_Campo_Sql(c, registro.value(c.coluna));
            }
            if (d.regraChave == RegraChave::MaiorMaisUm) {
                // The key is left out of colunas here, because the function draws it and returns
                // the code used. The other two rules append the key to both lists, which must stay
                // in step.
                const qint64 codigo = Insere_Com_Chave_Nova(d.tabela, d.colunaChave, colunas, valores, unidade);
                registro.insert(d.colunaChave, QString::number(codigo));
            } else if (d.regraChave == RegraChave::Gerador) {
                // A code typed on a new record gives way to the generator's.
                const QString chave = chaveDoGerador(d);
                // Set only once chaveDoGerador has returned: if the draw itself throws, nothing is
                // given back.
                gerou = true;
                registro.insert(d.colunaChave, chave);
                InsereRegisto(d.tabela, colunas << d.colunaChave, valores << Valor_Campo_Sql(d.chave, chave), unidade);
            } else {
                InsereRegisto(d.tabela, colunas << d.colunaChave,
                    valores << Valor_Campo_Sql(d.chave, registro.value(d.colunaChave)), unidade);
            }
            // Has to follow the key rules above, since the history text ends with the key they
            // wrote into the record.
            Auditoria_Sistema(QStringLiteral("I"), Historico_Cadastro(d, QStringLiteral("INCLUIU"), registro), unidade);
            if (d.aoIncluir)
                depois = d.aoIncluir(registro, unidade);
        } else {
            const Condicao condicao = condicaoDaChave(d, registro.value(d.colunaChave));
            // One update call per field, changed or not, all under the same key condition; the
            // callback and the audit line follow once the row holds its new values.
            for (const CampoCadastro& c : d.campos)
                AlteraRegistro(d.tabela, c.coluna, Valor_Campo_Sql(c, registro.value(c.coluna)), condicao, unidade);
            if (d.aoAlterar)
                d.aoAlterar(registro, unidade);
            Auditoria_Sistema(QStringLiteral("A"), Historico_Cadastro(d, QStringLiteral("ALTEROU"), registro), unidade);
        }
        unidade.commit();
        // The callback's message is returned only after the commit, so the screen never shows it
        // for a save that was rolled back.
        return depois;
    } catch (...) {
        // A new record keeps no key of a save that did not happen: the next save draws a fresh one.
        registro.insert(d.colunaChave, chaveAntes);
        // Only a code this save drew goes back to the generator.
        if (gerou)
            Ajusta_Generator(d.gerador, -1);
        throw;
    }
}

void Exclui_Cadastro(const DefinicaoCadastro& d, const RegistroCadastro& registro, bool comDependentes)
{
    UnidadeDeTrabalho unidade;
    // Dependent rows go before the record they refer to. The flag has no effect in a register
    // without this callback.
    if (comDependentes && d.excluirDependentes)
        d.excluirDependentes(registro, unidade);
    const QString historico = Historico_Cadastro(d, QStringLiteral("EXCLUIU"), registro);
    // The audit line is written exactly once; the flag only moves it before or after the delete,
    // inside the same unit of work.
    if (!d.auditoriaAposExcluir)
        Auditoria_Sistema(QStringLiteral("E"), historico, unidade);
    ExcluiRegistro(d.tabela, condicaoDaChave(d, registro.value(d.colunaChave)), unidade);
    if (d.auditoriaAposExcluir)
        Auditoria_Sistema(QStringLiteral("E"), historico, unidade);
    unidade.commit();
}

std::optional<RegistroCadastro> Le_Cadastro(const DefinicaoCadastro& d, const QString& chave)
{
    QStringList colunas;
    for (const CampoCadastro& c : d.campos)
        colunas << c.coluna;
    const Condicao condicao = condicaoDaChave(d, chave);
    // Columns are selected in the order of d.campos, so result column i belongs to d.campos[i] in
    // the loop below.
    QSqlQuery q = Executa_Select(QStringLiteral("select ") + colunas.join(QStringLiteral(", "))
            + QStringLiteral(" from ") + d.tabela + QLatin1Char(' ') + condicao.sql,
        condicao.valores);
    if (!q.next())
        return std::nullopt;
    RegistroCadastro registro;
    // The key comes from the argument, trimmed, and is not read back from the row.
    registro.insert(d.colunaChave, chave.trimmed());
    for (int i = 0; i < colunas.size(); ++i)
        registro.insert(colunas[i], Texto_Campo_Tela(d.campos[i], textoDoCampo(q, i)));
    return registro;
}

} // namespace pellurix

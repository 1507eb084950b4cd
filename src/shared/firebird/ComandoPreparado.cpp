/*
 * Describes a prepared Firebird statement and builds the message layouts its parameters are bound
 * with. The constructor reads the type and both messages once; formatoEntrada() later returns a
 * layout that fits the bound values, reusing one already built when the field types agree, and
 * registro() does the same for the Qt record of the output. Both caches live in the object and
 * change on use, and the references they return belong to it.
 */
#include "shared/firebird/ComandoPreparado.h"

#include "shared/core/Win1252.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/EscritasConfig.h"
#include "shared/firebird/ValoresFirebird.h"

#include <QSqlField>
#include <ibase.h>

namespace pellurix::firebird {

namespace {
// Offsets, names and nullability are left out: a request comes without offsets, and a built layout
// accepts nulls in every field.
bool mesmoTipo(const CampoMensagem& a, const CampoMensagem& b)
{
    return a.tipo == b.tipo && a.escala == b.escala && a.subtipo == b.subtipo && a.conjunto == b.conjunto
        && a.tamanho == b.tamanho;
}

bool mesmosTipos(const std::vector<CampoMensagem>& a, const std::vector<CampoMensagem>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!mesmoTipo(a[i], b[i]))
            return false;
    }
    return true;
}

// Formats kept per statement; a statement bound with ever new layouts keeps only the latest ones.
constexpr size_t kFormatosGuardados = 8;
} // namespace

bool campoDeTexto(const CampoMensagem& campo)
{
    constexpr unsigned conjuntoOctets = 1;
    return (campo.tipo == SQL_TEXT || campo.tipo == SQL_VARYING) && campo.conjunto != conjuntoOctets;
}

bool campoInteiro(const CampoMensagem& campo)
{
    // Scaled numbers count as well: a NUMERIC value 12.34 can travel as the integer 1234 with
    // scale -2.
    return campo.tipo == SQL_SHORT || campo.tipo == SQL_LONG || campo.tipo == SQL_INT64;
}

std::vector<CampoMensagem> camposDa(Firebird::IMessageMetadata* metadados)
{
    Status st;
    const unsigned n = metadados->getCount(&st);
    st.verificar();
    std::vector<CampoMensagem> campos(n);
    for (unsigned i = 0; i < n; ++i) {
        CampoMensagem& c = campos[i];
        // The lowest bit of an SQL type only marks it as nullable: 449 becomes 448, SQL_VARYING,
        // so later comparisons need just one constant per type.
        c.tipo = metadados->getType(&st, i) & ~1u;
        c.escala = metadados->getScale(&st, i);
        c.subtipo = metadados->getSubType(&st, i);
        c.conjunto = metadados->getCharSet(&st, i);
        c.tamanho = metadados->getLength(&st, i);
        c.deslocamento = metadados->getOffset(&st, i);
        c.deslocamentoNulo = metadados->getNullOffset(&st, i);
        c.anulavel = metadados->isNullable(&st, i);
        c.nome = deWin1252(QByteArray(metadados->getAlias(&st, i)));
        c.tabela = deWin1252(QByteArray(metadados->getRelation(&st, i)));
        st.verificar();
    }
    return campos;
}

ComandoPreparado::ComandoPreparado(QString sql, Firebird::IStatement* comando)
    : m_sql(std::move(sql))
    , m_comando(comando)
{
    Status st;
    m_tipo = comando->getType(&st);
    st.verificar();
    m_alteraConfig = Comando_Altera_Config(m_sql, m_tipo);
    m_metadadosEntrada = Referencia<Firebird::IMessageMetadata>(comando->getInputMetadata(&st));
    st.verificar();
    m_metadadosSaida = Referencia<Firebird::IMessageMetadata>(comando->getOutputMetadata(&st));
    st.verificar();
    m_entrada = camposDa(m_metadadosEntrada.get());
    m_saida = camposDa(m_metadadosSaida.get());
    m_tamanhoSaida = m_metadadosSaida->getMessageLength(&st);
    st.verificar();
}

ComandoPreparado::~ComandoPreparado() = default;

const QSqlRecord& ComandoPreparado::registro(LeituraNumerica numerica)
{
    std::optional<QSqlRecord>& registro = m_registros[numerica == LeituraNumerica::Double ? 1 : 0];
    if (!registro) {
        registro.emplace();
        for (const CampoMensagem& c : m_saida) {
            QSqlField campo(c.nome, tipoQt(c, numerica), c.tabela);
            campo.setLength(int(c.tamanho));
            // Firebird gives decimals as a negative scale: -2 becomes 2 decimal places here.
            campo.setPrecision(-c.escala);
            campo.setRequiredStatus(c.anulavel ? QSqlField::Optional : QSqlField::Required);
            registro->append(campo);
        }
    }
    return *registro;
}

bool ComandoPreparado::comCursor() const
{
    // An EXECUTE PROCEDURE answers false even when it has output fields, since its values come
    // back as one message without a cursor.
    return m_tipo == isc_info_sql_stmt_select || m_tipo == isc_info_sql_stmt_select_for_upd;
}

const ComandoPreparado::Formato& ComandoPreparado::formatoEntrada(const std::vector<CampoMensagem>& campos)
{
    for (const auto& f : m_formatos) {
        if (mesmosTipos(f->pedido, campos))
            return *f;
    }
    Status st;
    Referencia<Firebird::IMetadataBuilder> construtor(mestre()->getMetadataBuilder(&st, unsigned(campos.size())));
    st.verificar();
    for (unsigned i = 0; i < campos.size(); ++i) {
        const CampoMensagem& c = campos[i];
        // Every parameter is built as nullable, so a null can be bound without asking for another
        // layout.
        construtor->setType(&st, i, c.tipo | 1u);
        construtor->setSubType(&st, i, c.subtipo);
        construtor->setLength(&st, i, c.tamanho);
        construtor->setScale(&st, i, c.escala);
        if (c.tipo == SQL_TEXT || c.tipo == SQL_VARYING)
            construtor->setCharSet(&st, i, c.conjunto);
        st.verificar();
    }
    auto formato = std::make_unique<Formato>();
    // The request is kept as it came, because later searches compare against it and not against
    // the layout the library built.
    formato->pedido = campos;
    formato->metadados = Referencia<Firebird::IMessageMetadata>(construtor->getMetadata(&st));
    st.verificar();
    formato->campos = camposDa(formato->metadados.get());
    formato->tamanho = formato->metadados->getMessageLength(&st);
    st.verificar();
    // The first one built goes, not the least used: the ninth layout destroys the first, and a
    // reference to that one dies with it. The others stay valid while the vector moves, as each
    // format is held by pointer.
    if (m_formatos.size() >= kFormatosGuardados)
        m_formatos.erase(m_formatos.begin());
    m_formatos.push_back(std::move(formato));
    return *m_formatos.back();
}

} // namespace pellurix::firebird
